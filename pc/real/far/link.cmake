# Runs one link of a program whose code spans several segments and fails on
# any error but one: a 16-bit field that holds a code address, or a 16-bit
# jump, does not fit (code segment k is linked at (k+1) << 16); the post-link
# step (qmsegs patch) turns each into an offset or a slot, checking each.
# Called with -DSCRIPT= -DINCLUDE=
# (the folder of its real_code.ld) -DOBJECTS= (a response file) -DOUT= -DSTACK= -DSHADOW=
execute_process(COMMAND ld -m elf_i386 --no-warn-rwx-segments --noinhibit-exec --gc-sections --emit-relocs
                        -L ${INCLUDE} -T ${SCRIPT} -Map=${OUT}.map --defsym REAL_STACK_BYTES=${STACK}
                        --defsym QM_SHADOW_BYTES=${SHADOW} -o ${OUT} @${OBJECTS}
                RESULT_VARIABLE rc ERROR_VARIABLE errors OUTPUT_VARIABLE out)
string(REPLACE "\n" ";" lines "${errors}")
set(other)
foreach(line ${lines})
  if(NOT line MATCHES "relocation truncated to fit: R_386_(PC)?16 against|: in function `|additional relocation overflows omitted|^$")
    list(APPEND other "${line}")
  endif()
endforeach()
file(WRITE ${OUT}.log "${errors}")
if(other OR NOT EXISTS ${OUT})
  list(JOIN other "\n" other)
  message(FATAL_ERROR "${other}")
endif()
