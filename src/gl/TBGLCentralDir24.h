#pragma once

#include "gl/TBGLDrawer.h"

// The drawer of the Central 24º, right eye maps.
class TBGLCentralDir24 : public TBGLDrawer {
public:
    explicit TBGLCentralDir24(TBGLCanvas& canvas)
        : TBGLDrawer(canvas, GLDrawerLayout::CentralDir24()) {}
};
