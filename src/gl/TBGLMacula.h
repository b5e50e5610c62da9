#pragma once

#include "gl/TBGLDrawer.h"

// The drawer of the Mácula maps.
class TBGLMacula : public TBGLDrawer {
public:
    explicit TBGLMacula(TBGLCanvas& canvas) : TBGLDrawer(canvas, GLDrawerLayout::Macula()) {}
};
