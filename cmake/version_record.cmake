# corvane_version_record(<target> <description> <file name>): gives the module the release's
# version record (file and product version from CORVANE_VERSION, product "Corvane", maker
# "Halvex") with its own description and file name.
function(corvane_version_record target description filename)
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "SHARED_LIBRARY")
    set(VR_FILETYPE VFT_DLL)
  else()
    set(VR_FILETYPE VFT_APP)
  endif()
  set(VR_DESCRIPTION "${description}")
  set(VR_FILENAME "${filename}")
  get_filename_component(VR_INTERNAL "${filename}" NAME_WLE)
  set(_rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/VersionRecord.rc.in" "${_rc}" @ONLY)
  target_sources(${target} PRIVATE "${_rc}")
endfunction()
