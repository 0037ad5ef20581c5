# Launcher id (also the AppStream id) and
# horone_configure_desktop(IN OUT PREFIX BINDIR DATADIR)
# Writes the launcher for an installation under PREFIX: Exec names the
# installed program, Path the folder that holds db/. BINDIR and DATADIR are
# relative to PREFIX unless absolute.
set(HORONE_APP_ID io.github.horone.horone)

function(horone_configure_desktop in out prefix bindir datadir)
  foreach(dir bindir datadir)
    if(IS_ABSOLUTE "${${dir}}")
      set(full_${dir} "${${dir}}")
    else()
      set(full_${dir} "${prefix}/${${dir}}")
    endif()
    # Characters that desktop entry values or Exec would need escaped.
    if(full_${dir} MATCHES "[\"`$%\\\\\n\r\t]")
      message(FATAL_ERROR "Cannot write a launcher for the path \"${full_${dir}}\": "
                          "it holds one of \" ` $ \\ % or a control character")
    endif()
  endforeach()
  set(HORONE_EXEC "${full_bindir}/horone")
  if(HORONE_EXEC MATCHES "[ '<>~|&;*?#()]")
    set(HORONE_EXEC "\"${HORONE_EXEC}\"")
  endif()
  set(HORONE_TRY_EXEC "${full_bindir}/horone")
  set(HORONE_DATA_DIR "${full_datadir}/horone")
  configure_file("${in}" "${out}" @ONLY)
endfunction()
