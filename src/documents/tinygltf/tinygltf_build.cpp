// The one translation unit that compiles tinygltf and stb. Debian's draco library carries older copies
// of both, so the application links neither of the packaged libraries: these definitions win.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>
