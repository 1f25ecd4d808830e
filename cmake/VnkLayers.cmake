# Source files are gathered per folder, so adding a file needs no edit here.
#   src/platform/*.cpp                        -> vnk_platform (no Qt)
#   src/{link,run,datafile,sim,macro,view,analysis,settings}/*.cpp -> vnk_core (no Qt)
#   src/{document,params}/*.cpp               -> vnk_document (no Qt Widgets)
#   src/<any>/ui/*.cpp, src/{app,probe,hardware,series,res}/**.cpp -> vnk_gui (Qt Widgets)
#   src/plot3d/*.cpp                          -> vnk_plot3d (VTK) and the module libvnk_plot3d.so
function(vnk_glob out)
  set(files)
  foreach(pattern IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${pattern})
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# PCH: the standard (and Qt) headers most of the layer's files reach, parsed once for the layer
# rather than again in every unit (VNK_PCH_LAYERS).
function(vnk_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;LINKS;PCH" ${ARGN})
  if(NOT L_SOURCES)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "namespace { [[maybe_unused]] int vnk_empty_layer = 0; }\n")
    endif()
    set(L_SOURCES ${stub})
  endif()
  add_library(${name} STATIC ${L_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${VNK_UNITY_LAYERS} UNITY_BUILD_BATCH_SIZE 8)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${VNK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${L_LINKS})
  if(VNK_PCH_LAYERS AND L_PCH)
    target_precompile_headers(${name} PRIVATE ${L_PCH})
  endif()
endfunction()

# The standard headers nearly every file of a layer (and of the emulated instrument) reaches.
set(vnk_pch_std <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
  <functional> <limits> <map> <memory> <optional> <string> <tuple> <unordered_map> <utility>
  <vector>)
