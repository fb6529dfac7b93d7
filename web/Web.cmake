# The browser build (emcmake cmake): the same game, engine and renderer code linked into vantrel.js and
# vantrel.wasm for WebGL2, with the data and a subset of the fonts preloaded into vantrel.data, and the
# static site around it (page, manifest, service worker, icons) assembled in site/.
set(CMAKE_EXECUTABLE_SUFFIX ".js")

# Header-only libraries from the host reach the build through links to just their folders: the host's
# /usr/include as a whole must not be on the path of the browser's compiler.
set(host_headers ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing (scripts/web-build installs it)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
endforeach()

# Exceptions carry data errors to a clear message; the browser's own exception handling is the cheap way.
set(web_flags -fwasm-exceptions)
add_compile_options(${VANTREL_WARNINGS} -Wno-deprecated-experimental-coroutine ${web_flags})
add_link_options(${web_flags})

set(VANTREL_FONT_DIR "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF" CACHE PATH
    "Folder of the interface fonts (Debian's fonts-roboto)")

function(vantrel_web_layer name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARGN})
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_include_directories(${name} SYSTEM PUBLIC ${host_headers} ${host_headers}/stb)
endfunction()

vantrel_web_layer(vantrel_platform src/platform/*.cpp)
# src/levels (the level audit and the level tool, for authors at a desktop) stays out of the page.
vantrel_web_layer(vantrel_game src/model/*.cpp src/util/*.cpp src/flow/*.cpp src/board/*.cpp src/pieces/*.cpp
                  src/interface/*.cpp)
target_link_libraries(vantrel_game PUBLIC vantrel_platform)
vantrel_web_layer(vantrel_render src/render/*.cpp)
target_link_libraries(vantrel_render PUBLIC vantrel_platform)
target_compile_definitions(vantrel_render PRIVATE VANTREL_FONT="/fonts/Roboto-Bold.ttf")

# The interface fonts cut down to the characters the font atlas bakes: most of the data otherwise.
set(font_dir ${CMAKE_BINARY_DIR}/fonts)
set(font_chars "U+0020-007E,U+00A0-00FF,U+2018-2027,U+2190-2193,U+2212,U+2605-2606,U+FFFD")
set(fonts)
foreach(face Bold Regular)
  add_custom_command(OUTPUT ${font_dir}/Roboto-${face}.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${font_dir}
    COMMAND pyftsubset ${VANTREL_FONT_DIR}/Roboto-${face}.ttf --unicodes=${font_chars}
            --output-file=${font_dir}/Roboto-${face}.ttf --no-hinting --desubroutinize
    DEPENDS ${VANTREL_FONT_DIR}/Roboto-${face}.ttf VERBATIM)
  list(APPEND fonts ${font_dir}/Roboto-${face}.ttf)
endforeach()
add_custom_target(vantrel_fonts DEPENDS ${fonts})

file(GLOB data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*/*)
add_executable(vantrel src/app/Web.cpp src/app/WebHaptics.cpp src/app/GameSession.cpp src/app/CheckRecord.cpp src/app/AudioOutput.cpp
               src/app/OpenAlAudio.cpp)
add_dependencies(vantrel vantrel_fonts)
target_compile_definitions(vantrel PRIVATE VANTREL_DATA_DIR="/data")
target_link_libraries(vantrel PRIVATE vantrel_render vantrel_game)
# The page's sound comes through emscripten's OpenAL, which plays on WebAudio.
set(VANTREL_WEB_LIBS -lidbfs.js -lopenal)
set(web_link_options
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[] -sINCOMING_MODULE_JS_API=[canvas,setStatus,monitorRunDependencies,print,printErr,onAbort,locateFile,preRun,instantiateWasm])
target_link_options(vantrel PRIVATE ${web_link_options} ${VANTREL_WEB_LIBS}
  "SHELL:--post-js ${CMAKE_SOURCE_DIR}/web/package.js" "SHELL:--post-js ${CMAKE_SOURCE_DIR}/web/saves.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${font_dir}@/fonts"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/data/README.md")
set_property(TARGET vantrel APPEND PROPERTY LINK_DEPENDS ${data_files} ${fonts} ${CMAKE_SOURCE_DIR}/web/package.js
  ${CMAKE_SOURCE_DIR}/web/saves.js)

# The static site: the page, manifest, service worker (its cache named by a hash of the build) and icons,
# assembled again when the game or any of the page's own files changes.
set(site_sources ${CMAKE_SOURCE_DIR}/web/assemble.py ${CMAKE_SOURCE_DIR}/web/index.html
    ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/web/sw.js)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/sw.js
  COMMAND python3 ${CMAKE_SOURCE_DIR}/web/assemble.py ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/site
  DEPENDS vantrel ${site_sources}
  VERBATIM)
add_custom_target(vantrel_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site/sw.js)

if(VANTREL_BENCH)
  # A bare WebGL2 page that only clears, built the same way, beside which the benchmark measures the game.
  add_executable(bench_web_bare bench/web/bare.cpp)
  target_link_options(bench_web_bare PRIVATE ${web_link_options})
  add_custom_command(TARGET bench_web_bare POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bare
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/bench_web_bare.js ${CMAKE_BINARY_DIR}/bench_web_bare.wasm
            ${CMAKE_SOURCE_DIR}/bench/web/bare.html ${CMAKE_BINARY_DIR}/bare/
    VERBATIM)
endif()
