#pragma once

#include <QString>
#include <stdexcept>

// Every failure inside a layer is one of these; the screen that catches it shows message().
class VzError : public std::runtime_error {
public:
    explicit VzError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A text that should hold a number does not ("'%s' is not a valid integer value").
class ConvertError : public VzError {
public:
    using VzError::VzError;
};

// A file could not be opened, read or written.
class FileError : public VzError {
public:
    using VzError::VzError;
};
