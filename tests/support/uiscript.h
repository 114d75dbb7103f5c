#pragma once
#include "platform/ui/messages.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

// A modal window's stand-in for TestUiScript::onModal: runs the checks and answers with `result`.
template <class F> std::function<int(QDialog *)> modal(F f, int result = QDialog::Accepted) {
    return [f, result](QDialog *) {
        f();
        return result;
    };
}

// Records every message and answers every question and modal window, so that no test blocks.
class TestUiScript : public UiScript {
public:
    struct Message {
        QString caption;
        QString text;
        MsgIcon icon;
        bool question = false;
        bool dbError = false;
    };

    TestUiScript() { InstallUiScript(this); }
    ~TestUiScript() override { InstallUiScript(nullptr); }

    void message(const QString &caption, const QString &text, MsgIcon icon) override {
        messages << Message{caption, text, icon, false, false};
    }
    bool question(const QString &caption, const QString &text) override {
        messages << Message{caption, text, MsgIcon::Question, true, false};
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    }
    void dbError(const QString &text) override { messages << Message{"", text, MsgIcon::Error, false, true}; }
    int modal(QDialog *form) override {
        modals << form->objectName();
        auto it = onModal.find(form->objectName());
        if (it != onModal.end()) return it.value()(form);
        return QDialog::Rejected;
    }

    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    MsgIcon lastIcon() const { return messages.isEmpty() ? MsgIcon::None : messages.last().icon; }
    QStringList texts() const {
        QStringList out;
        for (const Message &m : messages)
            out << m.text;
        return out;
    }
    void clear() {
        messages.clear();
        modals.clear();
    }

    QList<Message> messages;
    QStringList modals;
    QList<bool> answers;       // answers to the next questions, in order
    bool defaultAnswer = true; // when `answers` is used up
    // What happens when a window is shown modally, by its object name.
    QMap<QString, std::function<int(QDialog *)>> onModal;
};
