#include "engine/SystemSerialPort.h"

#include "core/AppHome.h"

#include <QDir>

SystemSerialPort::SystemSerialPort() {
    QObject::connect(&m_port, &QSerialPort::readyRead, [this] { notifyReceived(); });
    QObject::connect(&m_port, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
        // A vanished device keeps signalling; the link waits for a reply that cannot come.
        if (e == QSerialPort::ResourceError && m_port.isOpen())
            m_port.close();
    });
}

void SystemSerialPort::setPortName(const QString& name) {
    m_name = name;
    const bool relativePath = name.contains('/') && QDir::isRelativePath(name);
    m_port.setPortName(relativePath ? AppHome::file(name) : name);
}

bool SystemSerialPort::open() {
    if (m_port.isOpen())
        return true;
    m_port.setBaudRate(QSerialPort::Baud19200);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite))
        return false;
    // A pseudo-terminal refuses the modem-line requests; the line works all the same.
    m_port.setDataTerminalReady(false);
    m_port.setRequestToSend(false);
    m_port.clearError();
    return true;
}

void SystemSerialPort::close() {
    if (m_port.isOpen())
        m_port.close();
}

void SystemSerialPort::purge() {
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Input);
}

void SystemSerialPort::takeInPending() {
    if (m_port.isOpen())
        m_port.waitForReadyRead(0);
}

bool SystemSerialPort::write(const QByteArray& chars) {
    if (!m_port.isOpen() || m_port.write(chars) != chars.size())
        return false;
    m_port.flush();
    return true;
}
