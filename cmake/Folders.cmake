# korvane_folders_except(OUT DIR EXCLUDED...): the names of DIR's sub-folders that are not in
# EXCLUDED, sorted. Globbed at configure time and again when DIR gains or loses a folder.
function(korvane_folders_except out dir)
  file(GLOB _entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  set(_folders)
  foreach(_entry ${_entries})
    if(IS_DIRECTORY ${dir}/${_entry} AND NOT _entry IN_LIST ARGN)
      list(APPEND _folders ${_entry})
    endif()
  endforeach()
  list(SORT _folders)
  set(${out} ${_folders} PARENT_SCOPE)
endfunction()
