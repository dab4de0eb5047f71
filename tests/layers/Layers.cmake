# The one-way order of the game's folders and the engine layer's hold on library headers.
add_test(NAME layers_includes_keep_to_the_order
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.sh ${CMAKE_SOURCE_DIR})
add_test(NAME layers_check_names_each_fault
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/CheckLayersCatches.sh ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.sh)
