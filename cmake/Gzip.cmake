# Compresses one file as Debian keeps documentation: gzip at its best compression, without the
# file's name and time in the header, so that the same text always gives the same bytes.
#     cmake -DIN=file -DOUT=file.gz -P Gzip.cmake
execute_process(COMMAND gzip -9 -n -c ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE ${OUT})
    message(FATAL_ERROR "gzip could not compress ${IN}: ${result}")
endif()
