#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <stdexcept>
#include <string>

// Drives real windows the way an operator does: controls are found by their object names and
// a missing, hidden or disabled one fails the test with a message that names it.
namespace GuiDriver {

inline std::string describe(const QObject& o) {
    return "'" + o.objectName().toStdString() + "' (" + o.metaObject()->className() + ")";
}

template <class T = QWidget> T& Find(QWidget& root, const QString& name) {
    T* found = root.findChild<T*>(name);
    if (!found)
        throw std::runtime_error("no " + std::string(T::staticMetaObject.className()) + " named '" +
                                 name.toStdString() + "' in " + describe(root));
    return *found;
}

// Fails when the widget could not be used by the operator.
inline QWidget& Usable(QWidget& w) {
    if (!w.isVisible())
        throw std::runtime_error(describe(w) + " is not visible");
    if (!w.isEnabled())
        throw std::runtime_error(describe(w) + " is disabled");
    return w;
}

template <class T = QWidget> T& FindUsable(QWidget& root, const QString& name) {
    T& w = Find<T>(root, name);
    Usable(w);
    return w;
}

// A left click in the middle of a control.
inline void Click(QWidget& root, const QString& name) {
    QWidget& w = FindUsable(root, name);
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, w.rect().center());
}

// Replaces the text of an edit field by typing, as the operator would.
inline void Type(QWidget& root, const QString& name, const QString& text) {
    auto& edit = FindUsable<QLineEdit>(root, name);
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    edit.home(false);
    for (const QChar c : text) {
        // Letters outside ASCII (accents) have no key code of their own; they arrive as text.
        if (c.unicode() < 128)
            QTest::keyClick(&edit, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline QString Text(QWidget& root, const QString& name) {
    return Find<QLineEdit>(root, name).text();
}

// Runs action on the next modal window of type T as soon as it is open (its event loop runs
// the check), without waiting for any fixed time. The action must close the window. A window
// that never opens leaves the action unrun; the caller's expectations then fail.
template <class T> void WhenModal(std::function<void(T&)> action, int tries = 10000) {
    QTimer::singleShot(0, qApp, [action, tries] {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            action(*modal);
            return;
        }
        if (tries > 0)
            WhenModal<T>(action, tries - 1);
    });
}

} // namespace GuiDriver
