# Programs whose code needs several 64 KB segments: a first link with all
# code in one run measures each object's code after --gc-sections; qmsegs
# fills the segments from it in link order and writes their linker script;
# the final link uses it, and qmsegs joins the segments (post-link step).
# Included by pc/real/CMakeLists.txt.
set(far ${CMAKE_CURRENT_SOURCE_DIR}/far)

add_executable(qmsegs ${CMAKE_SOURCE_DIR}/app/qmsegs/main.cpp ${CMAKE_SOURCE_DIR}/app/qmsegs/segments.cpp)
target_include_directories(qmsegs PRIVATE ${CMAKE_SOURCE_DIR})

# The start-up, and one gate per possible code segment (a link keeps those its segments name).
add_library(qm_real_far OBJECT ${far}/segments.S)
set_property(TARGET qm_real_far PROPERTY COMPILE_OPTIONS -m16)
set(QM_REAL_GATES)
foreach(k RANGE 0 7)
  set(gate ${QM_REAL_OUT}/gates/gate${k}.S.o)
  add_custom_command(OUTPUT ${gate}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_REAL_OUT}/gates
    COMMAND ${CMAKE_CXX_COMPILER} -m16 -DSEG=${k} -c ${far}/gate.S -o ${gate}
    DEPENDS ${far}/gate.S VERBATIM)
  list(APPEND QM_REAL_GATES ${gate})
endforeach()

# qm_real_far_program(FILE IMAGE HEADER LAYERS layer... STACK bytes SHADOW bytes [DIR folder]
#                     [LIMIT bytes of code in a segment])
function(qm_real_far_program file image header)
  cmake_parse_arguments(P "" "STACK;SHADOW;DIR;LIMIT" "LAYERS" ${ARGN})
  if(NOT P_DIR)
    set(P_DIR ${QM_REAL_DRIVE}/QM)
  endif()
  set(limit)
  if(P_LIMIT)
    set(limit --limit ${P_LIMIT})
  endif()
  get_filename_component(base ${file} NAME_WE)
  qm_real_start(${base} ${image} ${header})
  set(objects $<TARGET_OBJECTS:qm_real_start_${base}> $<TARGET_OBJECTS:qm_real_far> ${QM_REAL_GATES}
              $<TARGET_OBJECTS:qm_real_base>)
  set(deps qm_real_start_${base} qm_real_far qm_real_base ${QM_REAL_GATES} ${far}/segments.ld ${far}/link.cmake)
  foreach(layer ${P_LAYERS})
    list(APPEND objects $<TARGET_OBJECTS:${layer}>)
    list(APPEND deps ${layer} $<TARGET_OBJECTS:${layer}>)
  endforeach()
  set(dir ${QM_REAL_OUT}/elf/${base})
  set(first ${dir}/first)
  file(WRITE ${first}/real_code.ld
"/* The first link: all code in one run, to measure it. */
QM_SLOTS = 0;
code0_para = 0;
.text0 0x10000 : AT(0x20)
{
  . += 16;
  qm_slots0 = .;
  KEEP(*gate0.S.o(.text.qm_gate))
  KEEP(*(.text.real_far_start))
  *(.text .text.*)
}
real_code_paragraphs = ALIGN(SIZEOF(.text0), 16) / 16;
qm_ret_gate_off = qm_ret_gate0 - ADDR(.text0);
")
  set(elf ${dir}/${base}.elf)
  file(GENERATE OUTPUT ${dir}/objects.rsp CONTENT "$<JOIN:${objects},\n>\n")
  set(link ${CMAKE_COMMAND} -DSCRIPT=${far}/segments.ld -DOBJECTS=${dir}/objects.rsp -DSTACK=${P_STACK}
           -DSHADOW=${P_SHADOW} -P ${far}/link.cmake)
  add_custom_command(OUTPUT ${dir}/real_code.ld
    COMMAND ${CMAKE_COMMAND} -DINCLUDE=${first} -DOUT=${first}/first.elf ${link}
    COMMAND qmsegs split ${limit} ${first}/first.elf ${first}/first.elf.map ${dir}/real_code.ld
    DEPENDS ${deps} qmsegs
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_command(OUTPUT ${elf}
    COMMAND ${CMAKE_COMMAND} -DINCLUDE=${dir} -DOUT=${dir}/linked.elf ${link}
    COMMAND qmsegs patch ${dir}/linked.elf ${elf}
    DEPENDS ${dir}/real_code.ld ${deps} qmsegs
    COMMAND_EXPAND_LISTS VERBATIM)
  set(exe ${P_DIR}/${file})
  qm_real_exe(${elf} ${exe})
  if(NOT ARGN MATCHES "DIR")
    set_property(GLOBAL APPEND PROPERTY QM_REAL_FILES ${exe})
  endif()
endfunction()

qm_real_objects(qm_real_kit tv dialog pc/real/cxx)
# Its deepest stack in the DOSBox scenarios is about 1.6 KB, its calls across segments nest
# 17 deep (tests/realdos/dosbox_only/heap.sh prints both); the shadow stack holds 128.
qm_real_far_program(QM_DIALO.EXE dialog::qm_dialo_image dialog/image.h LAYERS qm_real_kit STACK 6144 SHADOW 1024)

# FARCALL, the DOSBox test of the post-link step (not a deliverable): a small
# program spread over several segments.
qm_real_objects(qm_real_farcall pc/real/helper/farcall pc/real/cxx)
qm_real_far_program(FARCALL.EXE farcall::farcall_image pc/real/helper/farcall/farcall.h LAYERS qm_real_farcall
                    STACK 4096 SHADOW 2048 DIR ${QM_REAL_OUT}/helper LIMIT 2048)
add_custom_target(qm_realdos_farcall ALL DEPENDS ${QM_REAL_OUT}/helper/FARCALL.EXE)
