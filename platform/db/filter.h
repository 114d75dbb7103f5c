/*
 * Holds a row condition as a plain value: empty, one leaf that tests a field, or an And/Or over a
 * list of children. Callers start from the static makers, combine them with && and ||, then call
 * matches() for a row with a callback that looks up its fields. An empty filter lets every row
 * through and drops out when joined, so conditions can be gathered in a loop starting from
 * nothing.
 */
#pragma once
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <functional>

// A client-side row filter made of conditions with bound values. Text is compared without case;
// "contains" matches the typed text literally (no wildcards).
class Filter {
public:
    enum Op {
        Equal,
        NotEqual,
        Contains,
        StartsWith,
        IsTrue,
        IsFalse,
        Less,
        LessEqual,
        Greater,
        GreaterEqual
    };

    Filter() = default;
    static Filter condition(const QString &field, Op op, const QVariant &value = {});
    static Filter eq(const QString &field, const QVariant &value) { return condition(field, Equal, value); }
    static Filter ne(const QString &field, const QVariant &value) {
        return condition(field, NotEqual, value);
    }
    static Filter contains(const QString &field, const QString &text) {
        return condition(field, Contains, text);
    }
    static Filter startsWith(const QString &field, const QString &text) {
        return condition(field, StartsWith, text);
    }
    static Filter isTrue(const QString &field) { return condition(field, IsTrue); }
    static Filter isFalse(const QString &field) { return condition(field, IsFalse); }

    // Unlike the built-in operators, these do not short-circuit: both filters are built before
    // they are joined.
    Filter operator&&(const Filter &other) const { return join(true, other); }
    Filter operator||(const Filter &other) const { return join(false, other); }

    bool isEmpty() const { return m_kind == Empty; }
    // `get` returns the row's value of a field by name.
    bool matches(const std::function<QVariant(const QString &)> &get) const;
    QStringList fieldNames() const;

private:
    enum Kind { Empty, Leaf, And, Or };
    Filter join(bool isAnd, const Filter &other) const;
    static int compare(const QVariant &a, const QVariant &b);

    Kind m_kind = Empty;
    // Field, operator and value have meaning only in a Leaf, the children only in And and Or.
    QString m_field;
    Op m_op = Equal;
    QVariant m_value;
    QList<Filter> m_children;
};
