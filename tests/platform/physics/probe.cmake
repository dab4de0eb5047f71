# The table's feel: the probe fails when a figure leaves its band. Under the sanitizers the
# tunnelling figure is taken over fewer shots so the run stays short.
add_test(NAME physics_probe_figures
  COMMAND sh -c "if [ -n \"$BAIZE_SANITIZED\" ]; then exec \"$0\" --check --shots 1000; else exec \"$0\" --check; fi"
          $<TARGET_FILE:baize-probe>)
set_tests_properties(physics_probe_figures PROPERTIES TIMEOUT 600)
