# Installs the build tree into an empty prefix, so that nothing stale is found there.
#   cmake -DBUILD_TREE=<dir> -DPREFIX=<dir> -DCONFIG=<config> -P install_tree.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_TREE} --prefix ${PREFIX}
                        --config ${CONFIG}
                COMMAND_ERROR_IS_FATAL ANY)
