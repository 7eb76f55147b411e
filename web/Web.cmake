# The browser build (Emscripten): the same engine and game sources, the browser's platform
# services from engine/web/, and the page in web/. Included by the top-level CMakeLists.txt.

# Clang's names for our warnings; the coroutine shim's experimental header is expected here.
# Fields the desktop builds of a shared class use stay unused here.
set(QUARN_WEB_WARNINGS -Wall -Wextra -Wno-missing-field-initializers -Wno-deprecated-experimental-coroutine
  -Wno-unused-private-field)
if(QUARN_WERROR)
  list(APPEND QUARN_WEB_WARNINGS -Werror)
endif()
# As natively, an implicit conversion that may change a value; here size_t is 32 bits wide, so
# this also finds a 64-bit size put into a size_t. Clang's -Wconversion would include sign
# changes, which GCC's does not for C++: those stay out, as in the desktop build.
set(QUARN_WEB_CODE_WARNINGS ${QUARN_WEB_WARNINGS} -Wconversion -Wno-sign-conversion)
# The game catches the JSON and decoder errors it throws. A routine resuming the routine it
# awaited is a tail call (every browser the game targets has them: Chrome 112, Firefox 121,
# Safari 18.2).
# Only those required tail calls, though: this Clang also turns ordinary calls into tail calls
# that pass a by-value argument (a colour, a day) as a pointer into the caller's frame, which
# the tail call has already given up, so the callee reads whatever lies there next.
# The painters' pixel loops vectorise to WebAssembly SIMD (Chrome 91, Firefox 89, Safari 16.4),
# which paints the first picture noticeably sooner.
add_compile_options(-fexceptions -mtail-call -fno-optimize-sibling-calls -msimd128)
add_link_options(-fexceptions -mtail-call -msimd128)

# Header-only libraries from Debian, seen through a folder of their own so the host's C
# library headers stay out of the browser build.
set(QUARN_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${QUARN_HOST_HEADERS})
foreach(lib nlohmann stb)
  if(NOT EXISTS ${QUARN_HOST_HEADERS}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${QUARN_HOST_HEADERS}/${lib} SYMBOLIC)
  endif()
endforeach()

add_library(quarn_engine STATIC ${ENGINE_SOURCES})
target_include_directories(quarn_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(quarn_engine SYSTEM PUBLIC ${QUARN_HOST_HEADERS})
target_compile_options(quarn_engine PRIVATE ${QUARN_WEB_CODE_WARNINGS})
# Packed into the page's virtual file system at these paths (see below).
target_compile_definitions(quarn_engine PUBLIC QUARN_SOURCE_RESOURCES="/resources")

add_library(quarn_game STATIC ${GAME_SOURCES})
target_compile_options(quarn_game PRIVATE ${QUARN_WEB_CODE_WARNINGS})
target_link_libraries(quarn_game PUBLIC quarn_engine)

# scripts/web.sh packs cut-down copies of the fonts; without it, the whole ones.
set(QUARN_FONT_SOURCE "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where the fonts the page packs come from")
set(QUARN_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the page is built")
set(QUARN_WEB_OUT ${QUARN_WEB_SITE})
file(GLOB QUARN_WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/apps/quarn-web/*.cpp)
add_executable(quarn ${QUARN_WEB_APP_SOURCES})
target_compile_options(quarn PRIVATE ${QUARN_WEB_CODE_WARNINGS})
target_link_libraries(quarn PRIVATE quarn_game)
set_target_properties(quarn PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${QUARN_WEB_OUT})
target_link_options(quarn PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFETCH=1 -lidbfs.js -lopenal -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_quarn_state_json,_quarn_world_to_page,_quarn_h5_ad_event"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,HEAPF32"
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
  "--preload-file=${CMAKE_SOURCE_DIR}/resources@/resources"
  "--preload-file=${QUARN_FONT_SOURCE}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "--preload-file=${QUARN_FONT_SOURCE}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
set_property(TARGET quarn APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js
  ${QUARN_FONT_SOURCE}/DejaVuSans.ttf ${QUARN_FONT_SOURCE}/DejaVuSans-Bold.ttf)

# The icons, painted by the game's art under node at build time (scripts/web.sh runs it).
add_executable(quarn-icons ${CMAKE_SOURCE_DIR}/apps/quarn-icons/main.cpp)
target_compile_options(quarn-icons PRIVATE ${QUARN_WEB_CODE_WARNINGS})
target_link_libraries(quarn-icons PRIVATE quarn_game)
set_target_properties(quarn-icons PROPERTIES SUFFIX ".js")
# Compiled at once from the file: this Emscripten would fetch() it, which newer node refuses for a path.
target_link_options(quarn-icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  -sWASM_ASYNC_COMPILATION=0)
