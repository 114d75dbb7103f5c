#pragma once
class Connection;

// All of a command's writes land or none: commit() makes them stay; leaving the scope without it
// rolls them back. Nested transactions become savepoints of the outer one.
class Transaction {
public:
    explicit Transaction(Connection *conn);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();

private:
    Connection *m_conn;
    int m_level = 0;
    bool m_done = false;
};
