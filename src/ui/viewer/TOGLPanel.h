#pragma once

#include <QOpenGLWidget>
#include <QString>
#include <functional>

class GLMapScene;

// The map viewer's OpenGL panel: draws the viewer's scene, the same scene the reports and the
// command line draw off screen, and hands the mouse to the viewer.
class TOGLPanel : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit TOGLPanel(QWidget* parent = nullptr);

    // The scene to draw and the program's map; nothing is drawn without a scene.
    void SetScene(GLMapScene* scene, const QString& program, const QString& eye);

    // The viewer's mouse handlers (the 3-D camera).
    std::function<void(QMouseEvent*)> onMouseDown, onMouseMove, onMouseUp;

    // Frames drawn so far (the viewer repaints after every change).
    int Frames() const { return m_frames; }

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    GLMapScene* m_scene = nullptr;
    QString m_program;
    QString m_eye;
    int m_frames = 0;
};
