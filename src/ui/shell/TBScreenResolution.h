#pragma once

// The screen size found at start-up, to be put back at exit. This platform gives a program no
// way to change the display mode for the whole desktop, so applying a size only records the
// wish: recording and restoring are kept so that start-up and exit run their steps in order.
class TBScreenResolution {
public:
    // Reads the primary screen's width and height in pixels.
    void RecordScreenSize();
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // Would change the display mode to width x height; here it leaves the display alone and
    // answers false.
    bool ApplySize(int width, int height);
    // Applies the size recorded at start.
    bool Restore() { return ApplySize(m_width, m_height); }

private:
    int m_width = 0;
    int m_height = 0;
};
