# Which headers a target may include, kept by the compiler.
#
# Sources name the kit's headers by their path from the kit's root
# ("machine/pc.h"), but the root itself is on no library's include path.
# Instead each library gets a folder of links in the build tree,
# include/<target>/, holding its public headers under those same paths, and
# include/<target>-private/ for the headers only its own sources may use.
# The public folder is a PUBLIC include directory, so a target sees the
# public headers of the libraries it links and of what they link PUBLIC,
# nothing else: an include of a layer above, or of a library's private
# header, finds no file and fails to compile.
#
#   glyphra_headers(<target> [FOLDER <dir>] [HEADERS <header>... | EXCEPT <header>...]
#                   [PUBLIC <header>...] [PRIVATE <header>...])
#
# The headers are those named in HEADERS, or else the *.h of FOLDER (default:
# the current source folder, a relative FOLDER taken from there) but those
# named in EXCEPT: where a folder holds two libraries, each names its own.
# Given PUBLIC, the headers it names are public (none, when it names none)
# and the rest private; otherwise all but the PRIVATE ones are public. The
# links are made anew at every configure; the glob notices a new or removed
# header.
function(glyphra_headers target)
  cmake_parse_arguments(H "" "FOLDER" "HEADERS;EXCEPT;PUBLIC;PRIVATE" ${ARGN})
  if(NOT H_FOLDER)
    set(H_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  get_filename_component(folder ${H_FOLDER} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${folder})
  if(H_HEADERS)
    set(headers ${H_HEADERS})
  else()
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.h)
  endif()
  if(H_EXCEPT)
    list(REMOVE_ITEM headers ${H_EXCEPT})
  endif()
  foreach(named ${H_HEADERS} ${H_PUBLIC} ${H_PRIVATE})
    if(NOT EXISTS ${folder}/${named})
      message(FATAL_ERROR "glyphra_headers(${target}): ${path}/${named} does not exist")
    endif()
  endforeach()

  set(public_dir ${CMAKE_BINARY_DIR}/include/${target})
  set(private_dir ${CMAKE_BINARY_DIR}/include/${target}-private)
  file(REMOVE_RECURSE ${public_dir} ${private_dir})
  file(MAKE_DIRECTORY ${public_dir})
  # PUBLIC named without headers: none is public.
  set(named_public FALSE)
  set(has_private FALSE)
  if(H_PUBLIC OR "PUBLIC" IN_LIST H_KEYWORDS_MISSING_VALUES)
    set(named_public TRUE)
  endif()
  foreach(header ${headers})
    if(named_public)
      set(private TRUE)
      if(header IN_LIST H_PUBLIC)
        set(private FALSE)
      endif()
    else()
      set(private FALSE)
      if(header IN_LIST H_PRIVATE)
        set(private TRUE)
      endif()
    endif()
    if(private)
      set(dir ${private_dir}/${path})
      set(has_private TRUE)
    else()
      set(dir ${public_dir}/${path})
    endif()
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${folder}/${header} ${dir}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${public_dir})
  if(has_private)
    target_include_directories(${target} PRIVATE ${private_dir})
  endif()
endfunction()
