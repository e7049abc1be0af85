# DBFV6.OVL to DBFV17.OVL: the documents of the Guides menu, File > About trip
# logs and the More guides pop-up. Each is built by docbuild from one readable
# source, resources/docs/dbfvNN-title.txt, whose number names the file it makes.
# Appends the built files to RESOURCE_FILES.
add_executable(docbuild docbuild.cpp)
target_link_libraries(docbuild PRIVATE rescomp_lib)
set_target_properties(docbuild PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

file(GLOB DOCUMENT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/docs/dbfv*.txt)
foreach(source ${DOCUMENT_SOURCES})
  get_filename_component(stem ${source} NAME_WE)
  if(NOT stem MATCHES "^dbfv0*([0-9]+)-")
    message(FATAL_ERROR "${source}: a document source is named dbfvNN-title.txt")
  endif()
  set(out ${CREELBOX_RESOURCE_DIR}/DBFV${CMAKE_MATCH_1}.OVL)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CREELBOX_RESOURCE_DIR}
    COMMAND docbuild -o ${out} ${source}
    DEPENDS docbuild ${source}
    COMMENT "Writing DBFV${CMAKE_MATCH_1}.OVL"
    VERBATIM)
  list(APPEND RESOURCE_FILES ${out})
endforeach()
