# Runs `corvina optimize` on the fixtures in data/ and checks its output and exit codes.
# Called with -DCORVINA=<program> -DDATA=<folder> -DWORK=<scratch folder>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{CORVINA_HOME} "${WORK}/home")
set(ENV{CORVINA_CONFIG} "${WORK}/corvina.ini")

function(run expected_rc)
  execute_process(COMMAND "${CORVINA}" optimize ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "optimize ${ARGN}: exit ${rc}, expected ${expected_rc}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect text haystack)
  string(FIND "${haystack}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${text}\" in:\n${haystack}")
  endif()
endfunction()

# A photograph reduced to JPEG: the dialog's texts, and the file saved.
run(0 "${DATA}/photo.jpg" "${WORK}/small.jpg" --size 24x16 --quality 60 --progressive)
expect("Original Image\n  48(w) x 32(h)\n  Size      : 1686\n  14.4 kbps : 1.0 secs.\n  28.8 kbps : 0.5 secs.\n" "${out}")
expect("Converted Image.\n  ( 48 x 32 ) -> ( 24 x 16 )\n" "${out}")
expect("% reduction)" "${out}")
file(GLOB left "${WORK}/home/~*")
if(NOT EXISTS "${WORK}/small.jpg" OR left)
  message(FATAL_ERROR "the working file was not moved to the target")
endif()

# A drawing to an interlaced, transparent GIF.
run(0 "${DATA}/drawing.bmp" "${WORK}/drawing.gif" --interlace --transparent FFFFFF --no-resample)
expect("( 40 x 30 ) -> ( 40 x 30 )" "${out}")
file(READ "${WORK}/drawing.gif" gif LIMIT 6 HEX)
if(NOT gif STREQUAL "474946383961")
  message(FATAL_ERROR "drawing.gif is not a GIF89a file: ${gif}")
endif()

# A photograph refused as GIF, with the optimizer's message; nothing is written.
run(1 "${DATA}/photo.jpg" "${WORK}/photo.gif")
expect("Can't convert to GIF : more than 256 colors. Try converting to Jpeg" "${err}")
if(EXISTS "${WORK}/photo.gif")
  message(FATAL_ERROR "a refused GIF was written")
endif()

# Bad input and bad arguments.
run(1 "${WORK}/missing.bmp" "${WORK}/x.jpg")
expect("cannot read the picture ${WORK}/missing.bmp" "${err}")
file(WRITE "${WORK}/noise.jpg" "this is not a picture")
run(1 "${WORK}/noise.jpg" "${WORK}/x.jpg")
expect("noise.jpg" "${err}")
run(2 "${DATA}/photo.jpg" "${WORK}/x.png")
run(2 "${DATA}/photo.jpg" "${WORK}/x.jpg" --size 0x10)
run(2 "${DATA}/photo.jpg" "${WORK}/x.jpg" --transparent red)
run(2 "${DATA}/photo.jpg")

# "--" ends the options: what follows are file names, even one that looks like an option.
file(COPY "${DATA}/photo.jpg" DESTINATION "${WORK}/dash")
file(RENAME "${WORK}/dash/photo.jpg" "${WORK}/dash/--photo.jpg")
run(0 --quality 50 -- "${WORK}/dash/--photo.jpg" "${WORK}/dash/--out.jpg")
if(NOT EXISTS "${WORK}/dash/--out.jpg")
  message(FATAL_ERROR "the file named after -- was not written")
endif()

# An output that cannot be written: no report of a picture that was not saved, and no
# working file left behind; nor after a refused GIF.
run(1 "${DATA}/photo.jpg" "${WORK}/no/such/folder/x.jpg")
if(NOT out STREQUAL "")
  message(FATAL_ERROR "a report was printed before the failure:\n${out}")
endif()
expect("cannot save" "${err}")
run(1 "${DATA}/photo.jpg" "${WORK}/photo2.gif")
file(GLOB left "${WORK}/home/~*")
if(left)
  message(FATAL_ERROR "working files left behind: ${left}")
endif()
