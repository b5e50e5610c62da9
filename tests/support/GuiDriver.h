#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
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

// The expectation that a modal window of type T opens: as soon as one is the active modal
// window (its own event loop runs the check), the action runs on it; the action must close it.
// Hold the returned object while the test does what opens the window. When it goes, a window
// that has not opened yet gets a few seconds more, and one that never opens fails the test:
// a dialog the test counted on must not be skipped without a word.
template <class T> class [[nodiscard]] ModalExpectation {
public:
    explicit ModalExpectation(std::function<void(T&)> action) : m_state(std::make_shared<State>()) {
        m_state->action = std::move(action);
        poll(m_state);
    }
    ModalExpectation(ModalExpectation&&) = default;
    ModalExpectation(const ModalExpectation&) = delete;
    ModalExpectation& operator=(const ModalExpectation&) = delete;
    ~ModalExpectation() {
        if (!m_state)
            return;
        QElapsedTimer waited;
        waited.start();
        while (!m_state->ran && waited.elapsed() < kPatienceMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_state->over = true;
        if (!m_state->ran)
            ADD_FAILURE() << "the modal window " << T::staticMetaObject.className()
                          << " never opened";
    }
    bool Ran() const { return m_state->ran; }

private:
    static constexpr int kPatienceMs = 2000;
    struct State {
        std::function<void(T&)> action;
        bool ran = false;
        bool over = false;
    };
    // One zero-delay check per turn of whichever event loop runs, until the window opens or
    // the expectation is over.
    static void poll(const std::shared_ptr<State>& state) {
        QTimer::singleShot(0, qApp, [state] {
            if (state->over || state->ran)
                return;
            if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
                state->ran = true;
                state->action(*modal);
                return;
            }
            poll(state);
        });
    }

    std::shared_ptr<State> m_state;
};

template <class T> ModalExpectation<T> WhenModal(std::function<void(T&)> action) {
    return ModalExpectation<T>(std::move(action));
}

} // namespace GuiDriver
