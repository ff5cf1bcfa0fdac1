# Fuzz targets: build with clang (CC=clang-14 CXX=clang++-14) and -DQV_FUZZ=ON -DQV_SANITIZE=ON.
file(GLOB fuzz_srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/fuzz/*.cpp")
foreach(src ${fuzz_srcs})
  get_filename_component(fname "${src}" NAME_WE)
  add_executable(${fname} ${src})
  target_compile_options(${fname} PRIVATE -fsanitize=fuzzer)
  target_link_options(${fname} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${fname} PRIVATE quorvex_app)
endforeach()
