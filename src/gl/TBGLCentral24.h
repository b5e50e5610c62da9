#pragma once

#include "gl/TBGLDrawer.h"

// The drawer of the Central 24º, left eye maps.
class TBGLCentral24 : public TBGLDrawer {
public:
    explicit TBGLCentral24(TBGLCanvas& canvas) : TBGLDrawer(canvas, GLDrawerLayout::Central24()) {}
};
