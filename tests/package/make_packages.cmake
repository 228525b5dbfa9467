# Usage: cmake -DCPACK=<cpack> -DCONFIG=<CPackConfig.cmake> -DPACKAGES=<folder> -P make_packages.cmake
# Makes this build's packages in PACKAGES while no other run of the suite uses that folder.
include(${CMAKE_CURRENT_LIST_DIR}/../folder_locks.cmake)
quillet_hold_folders(${PACKAGES})
execute_process(COMMAND ${CPACK} --config ${CONFIG} -B ${PACKAGES} COMMAND_ERROR_IS_FATAL ANY)
