// Planted: a scene test reaches the commands through two support headers.
#include "3DView/view.h"
#include "window_fixture.h"
