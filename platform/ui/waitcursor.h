#pragma once

// The hourglass while a build runs; the normal cursor again when it goes out of scope.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    void restore();

private:
    bool m_active = true;
};
