# One subsystem folder builds two libraries:
#   rudevi_<name>     the logic, plain C++, never linked to Qt
#   rudevi_<name>_ui  its windows (files D_*.cpp and Frame*.cpp, or any file under a ui/
#                     folder), over the platform layer
# Sources are collected by pattern, subfolders included, so that adding a file or a
# themed subfolder needs no edit here.
function(rudevi_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;UI_DEPENDS" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(logic_sources "")
  set(ui_sources "")
  foreach(f ${all_sources})
    get_filename_component(base ${f} NAME)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${f})
    if(base MATCHES "^(D_|Frame)" OR rel MATCHES "(^|/)ui/")
      list(APPEND ui_sources ${f})
    else()
      list(APPEND logic_sources ${f})
    endif()
  endforeach()
  if(logic_sources)
    add_library(rudevi_${name} STATIC ${logic_sources})
    set_target_properties(rudevi_${name} PROPERTIES AUTOMOC OFF LINKER_LANGUAGE CXX)
    target_include_directories(rudevi_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    if(ARG_DEPENDS)
      target_link_libraries(rudevi_${name} PUBLIC ${ARG_DEPENDS})
    endif()
  else()
    # A subsystem whose first unit has not landed yet.
    add_library(rudevi_${name} INTERFACE)
    target_include_directories(rudevi_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    if(ARG_DEPENDS)
      target_link_libraries(rudevi_${name} INTERFACE ${ARG_DEPENDS})
    endif()
  endif()
  if(ui_sources)
    add_library(rudevi_${name}_ui STATIC ${ui_sources})
    target_link_libraries(rudevi_${name}_ui PUBLIC rudevi_${name} rudevi_platform)
    foreach(dep ${ARG_UI_DEPENDS})
      # Window libraries of other subsystems, once they exist.
      target_link_libraries(rudevi_${name}_ui PUBLIC $<TARGET_NAME_IF_EXISTS:${dep}>)
    endforeach()
  endif()
endfunction()
