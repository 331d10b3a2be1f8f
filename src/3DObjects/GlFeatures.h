// What the current OpenGL context offers beyond the common set, for elements that draw wide lines or
// sized points. All of them look at QOpenGLContext::currentContext(); none of them needs one.
//
//   wideLinesAllowed()   lines wider than 1 pixel are accepted (a forward-compatible core context refuses
//                        them: an error, and the width stays)
//   legacyFunctions()    the fixed-function set of a compatibility context; null on a core profile or
//                        without a context
//   setPointSize(s)      the point size through whichever set the context has
#pragma once

class QOpenGLFunctions_2_1;

bool wideLinesAllowed();
QOpenGLFunctions_2_1* legacyFunctions();
void setPointSize(float size);
