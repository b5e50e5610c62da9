#pragma once

// The pictures the windows' tests save for a person to look at go into the folder that
// VZ800_SCREENSHOTS names; without the variable none are taken.

#include <QDir>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

class ScreenshotFolder {
public:
    // Makes the folder when it is missing.
    ScreenshotFolder() : m_path(qEnvironmentVariable("VZ800_SCREENSHOTS")) {
        if (IsSet())
            QDir().mkpath(m_path);
    }

    bool IsSet() const { return !m_path.isEmpty(); }
    QString Path() const { return m_path; }
    // The file of the picture called name.
    QString File(const QString& name) const { return m_path + "/" + name + ".png"; }

    // Saves the widget as it is drawn now; a failure names the file.
    ::testing::AssertionResult Save(QWidget& widget, const QString& name) const {
        const QString file = File(name);
        if (widget.grab().save(file))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "cannot save " << file.toStdString();
    }

private:
    QString m_path;
};

// Ends a test that only takes pictures when nobody asked for them.
#define SKIP_WITHOUT_SCREENSHOTS(folder)                                                           \
    if (!(folder).IsSet())                                                                         \
    GTEST_SKIP() << "set VZ800_SCREENSHOTS to a folder to save the screenshots"

// A fixture of Base whose every test only takes pictures.
template <class Base> class ScreenshotFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        SKIP_WITHOUT_SCREENSHOTS(shots);
    }

    // Shows the window as Base shows its windows, then saves it.
    void Save(QWidget& window, const QString& name) {
        Base::Show(window);
        ASSERT_TRUE(shots.Save(window, name));
    }

    ScreenshotFolder shots;
};
