#pragma once

#include "gl/TBGLDrawer.h"

// The drawer of the Central 30º maps.
class TBGLCentral30 : public TBGLDrawer {
public:
    explicit TBGLCentral30(TBGLCanvas& canvas) : TBGLDrawer(canvas, GLDrawerLayout::Central30()) {}
};
