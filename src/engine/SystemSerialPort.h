#pragma once

// The workstation's serial line to the perimeter: 19200 baud, 8 data bits, no parity, one stop
// bit, no flow control, DTR and RTS held off.

#include "engine/SerialPort.h"

#include <QSerialPort>

class SystemSerialPort : public SerialPort {
public:
    SystemSerialPort();

    // A device name ("ttyUSB0", "/dev/ttyS0"), or a path relative to the application folder
    // (the simulator's "work/ttyVZ800").
    void setPortName(const QString& name) override;
    QString portName() const override { return m_name; }
    bool open() override;
    QString errorString() const override { return m_port.errorString(); }
    bool isOpen() const override { return m_port.isOpen(); }
    void close() override;
    void purge() override;
    bool write(const QByteArray& chars) override;
    QByteArray read(qint64 maxChars) override { return m_port.read(maxChars); }
    void takeInPending() override;

private:
    QString m_name;
    QSerialPort m_port;
};
