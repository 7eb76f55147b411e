// The desktop links Debian's compiled stb (libstb); the browser build compiles the same
// Debian headers' implementations once, here.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
