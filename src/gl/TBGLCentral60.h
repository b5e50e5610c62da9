#pragma once

#include "gl/TBGLDrawer.h"

// The drawer of the Periferico 30-60º maps.
class TBGLCentral60 : public TBGLDrawer {
public:
    explicit TBGLCentral60(TBGLCanvas& canvas) : TBGLDrawer(canvas, GLDrawerLayout::Central60()) {}
};
