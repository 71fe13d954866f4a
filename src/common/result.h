#pragma once

#include <QString>

#include <type_traits>
#include <utility>
#include <variant>

// The one way a fallible operation reports its outcome: a value, or the
// message that tells the user what went wrong (ready to be shown as it
// stands). Results cannot be dropped silently: the class is [[nodiscard]],
// so every function that returns one warns when its caller ignores it.
//
//     Result<QStringList> lines = store.loadDraws(lottery);
//     if (!lines)
//         return Msg::critical(this, lines.error());
//     use(*lines);
//
// Status is the result of an operation that produces nothing but success.

// The failure side, spelled out at the place that fails:
//     return Failure(QStringLiteral("数据库文件不存在: ") + path);
struct Failure
{
    explicit Failure(QString text)
        : message(std::move(text))
    {}
    QString message;
};

// A failure the caller must tell apart by more than its message (a
// condition row's problem and its kind): Result<T, E> fails with an E,
// spelled out as `return failureOf(problem);`.
template <typename E> struct TypedFailure
{
    E error;
};
template <typename E> TypedFailure<E> failureOf(E error)
{
    return {std::move(error)};
}

template <typename T, typename E = QString> class [[nodiscard]] Result
{
  public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {}
    Result(Failure failure) requires std::is_same_v<E, QString>
        : m_state(std::in_place_index<1>, std::move(failure.message))
    {}
    Result(TypedFailure<E> failure)
        : m_state(std::in_place_index<1>, std::move(failure.error))
    {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only on success.
    T &value() & { return std::get<0>(m_state); }
    const T &value() const & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    T &operator*() & { return value(); }
    const T &operator*() const & { return value(); }
    T &&operator*() && { return std::move(*this).value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }
    // The value, or fallback on failure.
    T valueOr(T fallback) const & { return ok() ? value() : std::move(fallback); }

    // What failed (the user's message for E = QString); an empty E on
    // success.
    E error() const { return ok() ? E() : std::get<1>(m_state); }

  private:
    std::variant<T, E> m_state;
};

template <> class [[nodiscard]] Result<void>
{
  public:
    Result() = default;
    Result(Failure failure)
        : m_failed(true)
        , m_error(std::move(failure.message))
    {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }

  private:
    bool m_failed = false;
    QString m_error;
};

using Status = Result<void>;

// A successful Status, for readability at return sites.
inline Status success()
{
    return {};
}
