# Every shell script of the tree parses: a script that only reviewers and newcomers run (the
# screenshot script, the window measurements) is otherwise broken unseen by a bad merge.
add_test(NAME scripts_parse
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/parse-scripts.sh ${CMAKE_SOURCE_DIR})
