# Checks the include graph of src/ against the layer order: no file includes a module above
# its own, and the pure modules include no Qt; the window layers, the network roles and the
# solver hold the mode run's state read-only; and the main window's parts do not include the
# window. Run with -DSOURCE_DIR=<src>.

# Rank of each module; a file may include modules of its own rank or below (modules of one
# rank may use each other only where the list below allows it).
set(rank_platform 0)
set(rank_rules 1)
set(rank_files 2)
set(rank_resources 3)
set(rank_game 4)
set(rank_net 5)
set(rank_solver 5)
set(rank_engine 5)
set(rank_cli 6)
set(rank_board_ui 6)
set(rank_editor 7)
set(rank_shell 8)

# Modules, and files of mixed modules, that must not include Qt.
set(pure_modules rules files game net solver engine cli)
set(pure_files
    platform/codepage1250.h platform/codepage1250.cpp platform/quoted_text.h platform/quoted_text.cpp platform/single_instance.h platform/single_instance.cpp
    platform/program_folders.h platform/program_folders.cpp
    platform/child_process.h platform/child_process.cpp
    resources/settings_file.h resources/settings_file.cpp resources/resource_pack.h resources/resource_pack.cpp
    resources/event_log.h resources/event_log.cpp resources/sound_events.h resources/sound_events.cpp
    resources/game_mode.h
    editor/header_checks.h editor/header_checks.cpp editor/setup_questions.h editor/setup_questions.cpp)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(problems "")
foreach(source IN LISTS sources)
    string(REGEX MATCH "^[a-z_]+" module "${source}")
    if(NOT DEFINED rank_${module})
        string(APPEND problems "${source}: module ${module} has no place in the layer order\n")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include")
    foreach(line IN LISTS includes)
        if(line MATCHES "^#include \"([a-z_]+)/")
            set(target ${CMAKE_MATCH_1})
            if(NOT DEFINED rank_${target})
                string(APPEND problems "${source}: includes unknown module ${target}\n")
            elseif(rank_${target} GREATER rank_${module})
                string(APPEND problems "${source}: includes ${target}, which lies above ${module}\n")
            elseif(rank_${target} EQUAL rank_${module} AND NOT target STREQUAL module)
                string(APPEND problems "${source}: includes ${target}, which lies beside ${module}\n")
            endif()
        elseif(line MATCHES "^#include <Q")
            list(FIND pure_modules ${module} pure_module)
            list(FIND pure_files ${source} pure_file)
            if(pure_module GREATER -1 OR pure_file GREATER -1)
                string(APPEND problems "${source}: pure code includes Qt (${line})\n")
            endif()
        endif()
    endforeach()
endforeach()

# The pure layers speak of what a control does, never of which control it is: no name of the
# windows' controls (read from the member lists of the window layers' headers) and no
# control name of the numbered kind (Edit1, ListBox1, TForm3 ...) appears in their code or
# comments.
# Texts the user reads are exempt, and so are the words a control name shares with the roles'
# own vocabulary.
set(shared_words Log Login Start Online)
set(widget_names "T?Form[0-9]+|(Label|Edit|Button|ListBox|ComboBox|CheckBox|Memo|Image|Timer|PopupMenu|Panel)[0-9]+")
foreach(source IN LISTS sources)
    if(NOT source MATCHES "^(board_ui|editor|shell)/.*\\.h$")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} members REGEX "^    [A-Za-z:]+\\* [A-Za-z0-9_]+;$")
    foreach(member IN LISTS members)
        string(REGEX REPLACE "^.*\\* ([A-Za-z0-9_]+);$" "\\1" name "${member}")
        if(NOT name MATCHES "^[A-Za-z0-9_]+$")
            string(APPEND problems "${source}: no control name read from: ${member}\n")
            continue()
        endif()
        list(FIND shared_words ${name} shared)
        if(shared EQUAL -1 AND NOT name MATCHES "^m_")
            string(APPEND widget_names "|${name}")
        endif()
    endforeach()
endforeach()
set(widget_pattern "(^|[^A-Za-z0-9_])(${widget_names})([^A-Za-z0-9_]|$)")
foreach(source IN LISTS sources)
    if(NOT source MATCHES "^(game|net|solver)/")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} lines ENCODING UTF-8 REGEX "${widget_pattern}")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" code "${line}")
        if(code MATCHES "${widget_pattern}")
            string(STRIP "${line}" line)
            string(APPEND problems "${source}: names the window's control ${CMAKE_MATCH_2}: ${line}\n")
        endif()
    endforeach()
endforeach()

# The window layers, the network roles and the solver read the mode run's state and change it
# only through the writers of the game layer: no writable reference or pointer to it (or to its
# network part, its puzzle or its move list) is held there.
set(state_readers board_ui editor shell net solver)
set(state_parts "ModeRunState|NetworkState|PuzzleState|ProblemState|MoveLines")
foreach(source IN LISTS sources)
    string(REGEX MATCH "^[a-z_]+" module "${source}")
    list(FIND state_readers ${module} reader)
    if(reader EQUAL -1)
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} uses REGEX "(${state_parts})[ \t]*[&*]")
    foreach(line IN LISTS uses)
        if(NOT line MATCHES "const[ \t]+((game|solver)::)?(${state_parts})[ \t]*[&*]")
            string(STRIP "${line}" line)
            string(APPEND problems "${source}: writable state (${line})\n")
        endif()
    endforeach()
endforeach()

# The main window's parts own their controls and know nothing of the window that joins them.
set(window_parts board_view move_list network_panel player_panels solver_panel engine_panel game_graph)
foreach(part IN LISTS window_parts)
    foreach(source board_ui/${part}.h board_ui/${part}.cpp)
        if(NOT EXISTS ${SOURCE_DIR}/${source})
            string(APPEND problems "${source}: a part of the main window is missing\n")
            continue()
        endif()
        file(STRINGS ${SOURCE_DIR}/${source} window REGEX "^#include \"board_ui/main_window\\.h\"")
        if(window)
            string(APPEND problems "${source}: a part of the main window includes the window\n")
        endif()
    endforeach()
endforeach()

if(problems)
    message(FATAL_ERROR "Layer violations:\n${problems}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files keep to the layer order")
