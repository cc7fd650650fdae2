#pragma once
// Value-or-message results for operations that can fail, and the one exception
// type that ends a user-interface handler.

#include <QCoreApplication>
#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>

namespace triptona {

// What kind of failure: the program's rules refused the request (a size
// limit out of reach, a name it will not use, a composition too large), or it
// failed (a file missing, unreadable or not written, memory short).
enum class ErrorKind { Failed, Refused };

// A failure with a text the user can read (German, one sentence or more).
struct Error {
    QString message;
    ErrorKind kind = ErrorKind::Failed;
    int systemError = 0; // the operating system's errno value behind it; 0 for none
};

// The one wording of a shortage of memory, alone or followed by what could
// not be made ("... für 9000 x 9000 Pixel").
inline QString noMemoryText() {
    return QCoreApplication::translate("Errors", "Nicht genügend Arbeitsspeicher");
}

// A request the program's rules refuse.
inline Error refusal(QString message) { return Error{std::move(message), ErrorKind::Refused}; }

// Either a value or an Error. Never both, never neither.
template <class T> class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    const QString& message() const { return error_.message; }
    const Error& error() const { return error_; }

private:
    std::optional<T> value_;
    Error error_;
};

// Success or an Error, for operations without a value.
class Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error)) {}
    static Status success() { return {}; }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    QString message() const { return error_ ? error_->message : QString(); }
    // The failure; only when !ok().
    const Error& error() const { return *error_; }
    ErrorKind kind() const { return error_ ? error_->kind : ErrorKind::Failed; }
    int systemError() const { return error_ ? error_->systemError : 0; }

private:
    std::optional<Error> error_;
};

// Thrown to end the current handler; the general error display shows what().
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Unwraps a result inside a handler: a failure ends the handler.
template <class T> T must(Result<T> result) {
    if (!result.ok())
        throw Failure(result.message());
    return std::move(result).value();
}
inline void must(const Status& status) {
    if (!status.ok())
        throw Failure(status.message());
}

} // namespace triptona
