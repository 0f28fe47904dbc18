# Unpacks the Windows zip into DIR afresh: cmake -DZIP=... -DDIR=... -P unpack.cmake
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION ${DIR})
