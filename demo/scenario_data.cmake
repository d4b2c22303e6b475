# The scenario's own tables (gallery page names, speaker codes), a loose text file of the game folder.
qk_demo_loose(DEST Data FILES ${CMAKE_CURRENT_SOURCE_DIR}/ScenarioData.txt)
