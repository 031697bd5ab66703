# cmake -DSOURCE=<folder with package.json> -DDEST=<build-tree folder> -P InstallNpm.cmake
# Installs the measuring script's npm packages into DEST once (kept there for later builds).
# Without npm or a registry the build goes on; the browser check then says so and skips.
file(MAKE_DIRECTORY ${DEST})
file(COPY ${SOURCE}/package.json DESTINATION ${DEST})
if(EXISTS ${DEST}/node_modules/puppeteer-core/package.json)
  file(READ ${DEST}/node_modules/puppeteer-core/package.json installed)
  file(READ ${SOURCE}/package.json wanted)
  string(REGEX MATCH "\"puppeteer-core\": \"([^\"]+)\"" _ "${wanted}")
  set(version ${CMAKE_MATCH_1})
  if(installed MATCHES "\"version\": \"${version}\"")
    return()
  endif()
endif()
find_program(NPM npm)
if(NOT NPM)
  message(STATUS "npm not found: the browser fidelity check will be skipped")
  return()
endif()
execute_process(COMMAND ${NPM} install --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${DEST} RESULT_VARIABLE result TIMEOUT 600)
if(NOT result EQUAL 0)
  message(STATUS "npm install failed (${result}): the browser fidelity check will be skipped")
endif()
