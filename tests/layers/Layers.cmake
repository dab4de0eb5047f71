# The one-way order of the game's folders and the engine layer's hold on library headers.
add_test(NAME layers_includes_keep_to_the_order
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.sh ${CMAKE_SOURCE_DIR})
add_test(NAME layers_check_names_each_fault
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/CheckLayersCatches.sh ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.sh
    ${CMAKE_CURRENT_LIST_DIR}/CheckCycles.sh)
# No circle of includes among the network folder's classes: who tells whom goes one way.
add_test(NAME layers_no_include_circle_in_network
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/CheckCycles.sh ${CMAKE_SOURCE_DIR} network)
