set(QV_ASSET_ROOT "${CMAKE_SOURCE_DIR}/assets")

function(qv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
  # GCC 12 at -O3 reports overlaps that cannot happen inside std::string's operator+ (its
  # -Wrestrict fires on `"(" + std::to_string(x)`), which would fail every Release build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(QV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(QV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(QV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# qv_engine_module(name dep...) builds engine/<name>/*.cpp into qv_<name>.
function(qv_engine_module name)
  set_property(GLOBAL APPEND PROPERTY QV_ENGINE_MODULES ${name})
  # A folder may include the folders it links, and theirs.
  set(allowed ${ARGN})
  foreach(dep ${ARGN})
    get_property(below GLOBAL PROPERTY QV_ENGINE_BELOW_${dep})
    list(APPEND allowed ${below})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY QV_ENGINE_BELOW_${name} ${allowed})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/engine/${name}/*.cpp")
  if(NOT srcs)
    # A folder without sources yet: keep the target so that dependents configure.
    set(srcs "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(qv_${name} STATIC ${srcs})
  target_include_directories(qv_${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  foreach(dep ${ARGN})
    target_link_libraries(qv_${name} PUBLIC qv_${dep})
  endforeach()
  target_link_libraries(qv_${name} PUBLIC glm::glm nlohmann_json::nlohmann_json)
  if(name STREQUAL "store")
    target_link_libraries(qv_${name} PUBLIC SQLite::SQLite3)
  endif()
  if(name STREQUAL "physics")
    target_link_libraries(qv_${name} PUBLIC PkgConfig::BULLET)
  endif()
  if(name STREQUAL "nav")
    target_include_directories(qv_${name} PUBLIC "${RECAST_INCLUDE_DIR}")
    target_link_libraries(qv_${name} PUBLIC ${RECAST_LIB} ${DETOUR_LIB})
  endif()
  if(name STREQUAL "audio")
    target_link_libraries(qv_${name} PUBLIC SDL2::SDL2 SDL2_mixer::SDL2_mixer)
  endif()
  if(name STREQUAL "render")
    target_link_libraries(qv_${name} PUBLIC OpenGL::OpenGL OpenGL::EGL PkgConfig::STB PkgConfig::IMGUI SDL2::SDL2)
  endif()
  if(name STREQUAL "ui")
    target_link_libraries(qv_${name} PUBLIC PkgConfig::FREETYPE PkgConfig::IMGUI)
  endif()
  if(name STREQUAL "app")
    target_link_libraries(qv_${name} PUBLIC SDL2::SDL2 OpenGL::OpenGL OpenGL::EGL PkgConfig::STB)
  endif()
  target_compile_definitions(qv_${name} PUBLIC QV_ASSET_ROOT="${QV_ASSET_ROOT}")
  qv_warnings(qv_${name})
  qv_include_check(qv_${name} engine ${name} "${allowed}")
endfunction()

# qv_include_check(target kind folder allowed): before `target` compiles, refuses any include of
# <kind>/<folder> that crosses a forbidden seam (cmake/CheckIncludes.cmake). It runs again whenever
# a file of the folder changes; a new file reconfigures (the globs are CONFIGURE_DEPENDS).
function(qv_include_check target kind folder allowed)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${kind}/${folder}/*.h"
       "${CMAKE_SOURCE_DIR}/${kind}/${folder}/*.cpp")
  set(stamp "${CMAKE_BINARY_DIR}/include-checks/${kind}_${folder}.ok")
  string(REPLACE ";" "," allowedArg "${allowed}")  # a list would be split into arguments
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DKIND=${kind} -DFOLDER=${folder} "-DALLOWED=${allowedArg}"
            -DROOT=${CMAKE_SOURCE_DIR} -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of ${kind}/${folder}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_includes)
endfunction()

# qv_game_layers(folder...) builds each game/<folder> (bottom first) into quorvex_<folder>, which
# links the library below it and so every one further down; the lowest links the whole engine.
# A folder may include only the folders before it in the list (checked on every build).
function(qv_game_layers)
  get_property(engine GLOBAL PROPERTY QV_ENGINE_MODULES)
  set(below "")
  foreach(folder ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/game/${folder}/*.cpp")
    if(NOT srcs)
      set(srcs "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
    endif()
    add_library(quorvex_${folder} STATIC ${srcs})
    target_include_directories(quorvex_${folder} PUBLIC "${CMAKE_SOURCE_DIR}")
    if(below)
      list(GET below -1 previous)
      target_link_libraries(quorvex_${folder} PUBLIC quorvex_${previous})
    else()
      foreach(module ${engine})
        target_link_libraries(quorvex_${folder} PUBLIC qv_${module})
      endforeach()
    endif()
    qv_warnings(quorvex_${folder})
    qv_include_check(quorvex_${folder} game ${folder} "${below}")
    list(APPEND below ${folder})
  endforeach()
endfunction()
