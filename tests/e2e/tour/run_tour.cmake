# Runs the tour (res/scripts/tour.txt) headless against the simulated world
# with a fixed deal, from a fresh folder, and checks what it left:
#   cmake -DHALL=<vesk-hall> -DTOUR=<tour.txt> -DSECOND=<second_start.vesk> -DWORK=<dir> -P run_tour.cmake
# The tour's own expect lines check each stop as it is reached; here come the
# pictures, the dumps it printed, alice's amounts in the simulated world's
# state file against what the hall's head bar shows, and a second start that
# logs in by itself and shows the same.
cmake_minimum_required(VERSION 3.19)
foreach(var HALL TOUR SECOND WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_tour.cmake needs -D${var}=...")
  endif()
endforeach()

# The deal of seed 7 and what the tour leaves alice: 50000 wealth and 300
# VB before; the two rounds leave 48680, then the sign-in (+1000), the round
# quest (+2000), the lottery (+1000), the wealth package (+60000), the bank
# (a net 30000 deposited), the welcome mail (+3000), the prize (+10000) and
# the match's fee (-500); the VB package's 60 VB went on the wealth package.
set(seed 7)
set(expected_wealth 95180)
set(expected_vb 300)
set(expected_bank 130000)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data" "${WORK}/tour-shots")

set(failures "")
macro(fail what)
  string(APPEND failures "  ${what}\n")
endmacro()

function(run_client name out_var)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            "${HALL}" --headless --data-dir "${WORK}/data" ${ARGN}
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 240)
  file(WRITE "${WORK}/${name}.out" "${out}")
  file(WRITE "${WORK}/${name}.err" "${err}")
  if(NOT rc STREQUAL "0")
    string(REGEX MATCHALL "[^\n]*\"ok\":false[^\n]*" failed "${out}")
    string(REPLACE ";" "\n" failed "${failed}")
    message("${name}: exit code ${rc}\nfailed commands:\n${failed}\n--- stderr (end) ---")
    string(LENGTH "${err}" n)
    if(n GREATER 4000)
      math(EXPR from "${n} - 4000")
      string(SUBSTRING "${err}" ${from} -1 err)
    endif()
    message("${err}")
    message(FATAL_ERROR "${name} failed (exit code ${rc}); output kept in ${WORK}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# One of alice's balances (a column of `balances`) as the simulated world's
# database keeps it.
function(alice_balance column out_var)
  set(${out_var} "" PARENT_SCOPE)
  set(db "${WORK}/data/sim/world.db")
  if(NOT EXISTS "${db}")
    return()
  endif()
  find_program(SQLITE3 sqlite3)
  if(NOT SQLITE3)
    message(FATAL_ERROR "the sqlite3 program is needed to read the world (scripts/install-deps.sh installs it)")
  endif()
  execute_process(
    COMMAND "${SQLITE3}" -readonly "${db}"
            "SELECT b.${column} FROM users u JOIN balances b ON b.user_id = u.id WHERE u.account = 'alice'"
    OUTPUT_VARIABLE w OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    set(${out_var} "${w}" PARENT_SCOPE)
  endif()
endfunction()

# An amount as the hall's head bar shows it: below ten thousand as it is,
# then in ten-thousands (万) or hundred-millions (亿) with two decimals,
# rounded. Answers the number and the mark ("", "wan" or "yi").
function(head_bar_text amount text_var mark_var)
  if(amount LESS 10000)
    set(${text_var} "${amount}" PARENT_SCOPE)
    set(${mark_var} "" PARENT_SCOPE)
    return()
  endif()
  set(unit 10000)
  set(mark wan)
  if(NOT amount LESS 100000000)
    set(unit 100000000)
    set(mark yi)
  endif()
  math(EXPR hundredths "(${amount} * 100 + ${unit} / 2) / ${unit}")
  math(EXPR whole "${hundredths} / 100")
  math(EXPR frac "${hundredths} % 100")
  if(frac LESS 10)
    set(frac "0${frac}")
  endif()
  set(${text_var} "${whole}.${frac}" PARENT_SCOPE)
  set(${mark_var} "${mark}" PARENT_SCOPE)
endfunction()

run_client(tour out --seed ${seed} --script "${TOUR}")

# Every stop's picture, a PNG of some substance.
set(shots 01-login 02-hall-games 03-rooms 04-dealt 05-trick 06-result 07-hall-again
          08-signin 09-task 10-lottery 11-shop-vb 12-shop-wealth 13-bank 14-mail 15-ranks
          16-prize 17-auction 18-match 19-box-round 20-box-dismissed 21-hall-end)
foreach(shot IN LISTS shots)
  set(file "${WORK}/tour-shots/${shot}.png")
  if(NOT EXISTS "${file}")
    string(APPEND failures "  no picture ${shot}.png\n")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 8 HEX)
  file(SIZE "${file}" size)
  if(NOT (magic STREQUAL "89504e470d0a1a0a" AND size GREATER 10000))
    fail("${shot}.png is not a picture of the scene")
  endif()
endforeach()

# The dumps the tour printed, in its order: the hand after the deal, the
# played rows of the trick, the result pop-up, the hall's wealth after the
# rounds, and at the end the head bar's wealth and VB.
string(REPLACE ";" "<semicolon>" out "${out}")
string(REPLACE "\n" ";" lines "${out}")
set(dumps "")
foreach(line IN LISTS lines)
  if(line MATCHES "^\\{\"cmd\":\"dump\"")
    list(APPEND dumps "${line}")
  endif()
endforeach()
list(LENGTH dumps ndumps)
if(NOT (ndumps EQUAL 6))
  fail("the tour printed ${ndumps} dumps, not 6")
endif()

# Children of a dumped node, as "name|visible|text|visible children" rows.
function(rows_of json_var out_var)
  set(json "${${json_var}}")
  string(REPLACE "<semicolon>" "\\;" json "${json}")
  set(rows "")
  string(JSON n ERROR_VARIABLE e LENGTH "${json}" result children)
  if(NOT e AND n GREATER 0)
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      string(JSON name GET "${json}" result children ${i} name)
      string(JSON vis GET "${json}" result children ${i} visible)
      string(JSON text ERROR_VARIABLE te GET "${json}" result children ${i} text)
      if(te)
        set(text "")
      endif()
      string(JSON m LENGTH "${json}" result children ${i} children)
      set(shown 0)
      if(m GREATER 0)
        math(EXPR mlast "${m} - 1")
        foreach(k RANGE ${mlast})
          string(JSON v GET "${json}" result children ${i} children ${k} visible)
          if(v)
            math(EXPR shown "${shown} + 1")
          endif()
        endforeach()
      endif()
      string(REPLACE ";" "," text "${text}")
      list(APPEND rows "${name}|${vis}|${text}|${shown}")
    endforeach()
  endif()
  set(${out_var} "${rows}" PARENT_SCOPE)
endfunction()

if(ndumps EQUAL 6)
  list(GET dumps 0 hand)
  list(GET dumps 1 played)
  list(GET dumps 2 result)
  list(GET dumps 3 wealth)
  list(GET dumps 4 end_wealth)
  list(GET dumps 5 end_vb)

  # 33 cards shown in the hand after the deal.
  rows_of(hand rows)
  set(cards 0)
  foreach(row IN LISTS rows)
    if(row MATCHES "\\|ON\\|")
      math(EXPR cards "${cards} + 1")
    endif()
  endforeach()
  if(NOT (cards EQUAL 33))
    fail("the hand after the deal shows ${cards} cards, not 33")
  endif()

  # The trick: rows of played cards shown for several seats.
  rows_of(played rows)
  set(seats 0)
  foreach(row IN LISTS rows)
    if(row MATCHES "^out_cards[0-4]\\|ON\\|[^|]*\\|([1-9][0-9]*)$")
      math(EXPR seats "${seats} + 1")
    endif()
  endforeach()
  if(NOT (seats GREATER_EQUAL 3))
    fail("the trick shows the plays of ${seats} seats, not 3 or more")
  endif()

  # The result pop-up names the five seats, alice among them. Its names
  # sit below their rows, so they are found in the dumped text (the keys of
  # a dumped node come in a fixed order).
  set(node "\"name\":\"text_name_[0-4]\",\"position\":\\[[^]]*\\],\"size\":\\[[^]]*\\],\"text\":")
  string(REGEX MATCHALL "${node}\"[^\"]+\",\"type\":\"[A-Za-z]+\",\"visible\":true" shown "${result}")
  list(LENGTH shown names)
  if(NOT names EQUAL 5)
    fail("the result pop-up names ${names} seats, not 5")
  endif()
  if(NOT result MATCHES "${node}\"Alice\",\"type\":\"[A-Za-z]+\",\"visible\":true")
    fail("the result pop-up does not name Alice")
  endif()

  # The hall again, with the new amount in ten-thousands.
  rows_of(wealth rows)
  if(NOT ("wealth_atlas|ON|4.87|0" IN_LIST rows))
    fail("the hall's wealth is not 4.87: ${rows}")
  endif()
  if(NOT ("wan_img|ON||0" IN_LIST rows))
    fail("the hall's wealth has no ten-thousands mark: ${rows}")
  endif()
endif()

# The world's state at the end of the tour.
foreach(column wealth gold bank)
  alice_balance(${column} world_${column})
endforeach()
if(NOT world_wealth STREQUAL "${expected_wealth}")
  fail("alice's wealth in the world's database is \"${world_wealth}\", not ${expected_wealth}")
endif()
if(NOT world_gold STREQUAL "${expected_vb}")
  fail("alice's VB in the world's database is \"${world_gold}\", not ${expected_vb}")
endif()
if(NOT world_bank STREQUAL "${expected_bank}")
  fail("alice's bank in the world's database is \"${world_bank}\", not ${expected_bank}")
endif()

# The head bar at the end shows each amount as the world holds it: the
# wealth panel the wealth column, the VB panel the gold column.
if(ndumps EQUAL 6 AND world_wealth MATCHES "^[0-9]+$" AND world_gold MATCHES "^[0-9]+$")
  foreach(panel wealth vb)
    if(panel STREQUAL "wealth")
      set(amount ${world_wealth})
    else()
      set(amount ${world_gold})
    endif()
    head_bar_text(${amount} text mark)
    rows_of(end_${panel} rows)
    if(NOT ("wealth_atlas|ON|${text}|0" IN_LIST rows))
      fail("the hall's ${panel} at the end does not show ${text} (the world holds ${amount}): ${rows}")
    endif()
    foreach(m wan yi)
      set(want OFF)
      if(m STREQUAL mark)
        set(want ON)
      endif()
      if(NOT ("${m}_img|${want}||0" IN_LIST rows))
        fail("the hall's ${panel} at the end: its ${m} mark is not ${want}: ${rows}")
      endif()
    endforeach()
  endforeach()
endif()

if(failures)
  message(FATAL_ERROR "the tour's stops were not as expected (output kept in ${WORK}):\n${failures}")
endif()
message(STATUS "tour: passed")

# The second start logs in by itself and shows the same amount; it changes
# nothing in the world.
run_client(second_start out2 --script "${SECOND}")
alice_balance(wealth again)
alice_balance(gold vb_again)
if(NOT (again STREQUAL "${expected_wealth}" AND vb_again STREQUAL "${expected_vb}"))
  message(FATAL_ERROR "alice's wealth and VB after the second start are \"${again}\" and \"${vb_again}\", "
                      "not ${expected_wealth} and ${expected_vb}")
endif()
message(STATUS "second start: passed")
