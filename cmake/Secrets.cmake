# Keys and pass phrases of the local store are build configuration, never source. Release and distribution
# builds give a file with -DRR_SECRETS_FILE=/path (outside the repository). Without one, every build tree of
# a user reads one key file kept in the user's configuration folder, $XDG_CONFIG_HOME/riflerange/store-keys.conf
# (by default ~/.config/riflerange/), drawn once on the first configure, so a re-clone, `make clean` or a
# second build tree still reads the same saved profile.
#
# The file holds one `name=value` per line (lines starting with # are ignored):
#   salt=<16 hexadecimal digits>            8 bytes of PBKDF2 salt
#   pass_phrase_a=<32 lowercase hex digits> derives the key-name salt
#   pass_phrase_b=<32 lowercase hex digits> derives the AES key and IV
#   private_key=<27 characters>             key of the checked store
#   salt_word_0 ... salt_word_4=<1-64 characters>
# Values are printable ASCII without spaces or semicolons. They are never printed by the build.
set(RR_SECRETS_FILE "" CACHE FILEPATH "Key file for the encrypted preference store")
add_library(rr_secrets INTERFACE)

set(_rr_secret_names salt pass_phrase_a pass_phrase_b private_key salt_word_0 salt_word_1 salt_word_2 salt_word_3
    salt_word_4)

function(_rr_random_hex out length)
    # /dev/urandom when there is one; CMake's own generator otherwise.
    if(EXISTS /dev/urandom)
        math(EXPR bytes "(${length} + 1) / 2")
        execute_process(COMMAND od -An -N${bytes} -tx1 /dev/urandom OUTPUT_VARIABLE raw RESULT_VARIABLE rc
            OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(rc EQUAL 0)
            string(REGEX REPLACE "[^0-9a-f]" "" raw "${raw}")
            string(LENGTH "${raw}" have)
            if(have GREATER_EQUAL length)
                string(SUBSTRING "${raw}" 0 ${length} raw)
                set(${out} "${raw}" PARENT_SCOPE)
                return()
            endif()
        endif()
    endif()
    string(RANDOM LENGTH ${length} ALPHABET "0123456789abcdef" raw)
    set(${out} "${raw}" PARENT_SCOPE)
endfunction()

function(_rr_random_word out length)
    # Hex digits drawn from /dev/urandom spread over a wider alphabet, two digits per character.
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
    math(EXPR digits "${length} * 2")
    _rr_random_hex(hex ${digits})
    set(word "")
    foreach(i RANGE 1 ${length})
        math(EXPR at "(${i} - 1) * 2")
        string(SUBSTRING "${hex}" ${at} 2 pair)
        math(EXPR value "0x${pair} % 62")
        string(SUBSTRING "${alphabet}" ${value} 1 c)
        string(APPEND word "${c}")
    endforeach()
    set(${out} "${word}" PARENT_SCOPE)
endfunction()


# Reads a key file into <prefix><name> of the caller; `ok` is FALSE with the reason in `why` when the file
# is not a complete, well-formed key file. Reasons name the entry, never its value.
function(_rr_read_secrets path prefix ok why)
    set(${ok} FALSE PARENT_SCOPE)
    file(STRINGS "${path}" lines)
    foreach(name ${_rr_secret_names})
        unset(value_${name})
    endforeach()
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*(#|$)")
            continue()
        endif()
        if(NOT line MATCHES "^([a-z_0-9]+)=(.*)$")
            set(${why} "a line is not name=value" PARENT_SCOPE)
            return()
        endif()
        set(name "${CMAKE_MATCH_1}")
        if(NOT name IN_LIST _rr_secret_names)
            set(${why} "unknown entry \"${name}\"" PARENT_SCOPE)
            return()
        endif()
        set(value_${name} "${CMAKE_MATCH_2}")
    endforeach()
    foreach(name ${_rr_secret_names})
        if(NOT DEFINED value_${name})
            set(${why} "entry \"${name}\" is missing" PARENT_SCOPE)
            return()
        endif()
        string(LENGTH "${value_${name}}" length)
        if(name STREQUAL "salt")
            if(NOT value_salt MATCHES "^[0-9a-fA-F]+$" OR NOT length EQUAL 16)
                set(${why} "entry \"salt\" must be 16 hexadecimal digits" PARENT_SCOPE)
                return()
            endif()
        elseif(name MATCHES "^pass_phrase_")
            if(NOT value_${name} MATCHES "^[0-9a-f]+$" OR NOT length EQUAL 32)
                set(${why} "entry \"${name}\" must be 32 lowercase hexadecimal digits" PARENT_SCOPE)
                return()
            endif()
        elseif(name STREQUAL "private_key")
            if(NOT value_private_key MATCHES "^[!-:<-~]+$" OR NOT length EQUAL 27)
                set(${why} "entry \"private_key\" must be 27 printable characters without spaces or semicolons"
                    PARENT_SCOPE)
                return()
            endif()
        elseif(NOT value_${name} MATCHES "^[!-:<-~]+$" OR length GREATER 64)
            set(${why} "entry \"${name}\" must be 1 to 64 printable characters without spaces or semicolons"
                PARENT_SCOPE)
            return()
        endif()
    endforeach()
    foreach(name ${_rr_secret_names})
        set(${prefix}${name} "${value_${name}}" PARENT_SCOPE)
    endforeach()
    set(${ok} TRUE PARENT_SCOPE)
endfunction()

# The text of a key file holding the values now in <prefix><name>.
function(_rr_secrets_text out prefix header)
    set(text "${header}")
    foreach(name ${_rr_secret_names})
        string(APPEND text "${name}=${${prefix}${name}}\n")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The user's key file, made once: from the values of this build tree's own earlier key file when it has
# one (so the profile it saved stays readable), otherwise from fresh random values.
function(_rr_make_user_secrets path)
    get_filename_component(dir "${path}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(CHMOD "${dir}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(tree_file "${CMAKE_BINARY_DIR}/secrets.conf")
    set(adopted FALSE)
    if(EXISTS "${tree_file}")
        _rr_read_secrets("${tree_file}" _rr_secret_ ok why)
        if(ok)
            set(adopted TRUE)
        else()
            message(WARNING "${tree_file}: ${why}; drawing new store keys instead")
        endif()
    endif()
    if(adopted)
        set(header "# Taken from ${tree_file}, the key file of the build tree configured first.\n")
    else()
        _rr_random_hex(_rr_secret_salt 16)
        _rr_random_hex(_rr_secret_pass_phrase_a 32)
        _rr_random_hex(_rr_secret_pass_phrase_b 32)
        _rr_random_word(_rr_secret_private_key 27)
        foreach(i RANGE 0 4)
            _rr_random_word(_rr_secret_salt_word_${i} 12)
        endforeach()
        set(header "# Drawn once for this user.\n")
    endif()
    string(APPEND header "# Every build without -DRR_SECRETS_FILE reads its saved profile with these values;\n")
    string(APPEND header "# deleting or changing this file makes that profile unreadable.\n")
    _rr_secrets_text(text _rr_secret_ "${header}")
    # Written whole under another name and moved into place, so a configure running at the same time
    # (another build tree) finds either no file or the complete one, and the first to finish wins.
    # string(RANDOM) is seeded by the clock, so two configures at once would share its name.
    _rr_random_hex(suffix 16)
    set(temp "${path}.tmp-${suffix}")
    file(WRITE "${temp}" "${text}")
    file(CHMOD "${temp}" PERMISSIONS OWNER_READ OWNER_WRITE)
    file(RENAME "${temp}" "${path}" NO_REPLACE RESULT moved)
    # CMake 3.25 makes NO_REPLACE a hard link and leaves the temporary name behind.
    file(REMOVE "${temp}")
    if(NOT moved EQUAL 0)
        if(NOT EXISTS "${path}")
            message(FATAL_ERROR "Could not write the store key file ${path}: ${moved}")
        endif()
        message(STATUS "Local store keys: using ${path}, made by another configure just now")
    elseif(adopted)
        message(STATUS "Local store keys: made ${path} from this build tree's earlier key file")
    else()
        message(STATUS "Local store keys: drew new keys into ${path}")
    endif()
endfunction()

if(RR_SECRETS_FILE)
    get_filename_component(_rr_secrets_path "${RR_SECRETS_FILE}" ABSOLUTE)
    if(NOT EXISTS "${_rr_secrets_path}")
        message(FATAL_ERROR "RR_SECRETS_FILE ${_rr_secrets_path} does not exist")
    endif()
    file(RELATIVE_PATH _rr_rel "${CMAKE_SOURCE_DIR}" "${_rr_secrets_path}")
    if(NOT _rr_rel MATCHES "^\\.\\./" AND NOT _rr_rel MATCHES "^(build|build-[^/]*)/")
        message(WARNING "RR_SECRETS_FILE lies inside the source tree; keep it outside the repository")
    endif()
else()
    # The XDG base directory rule: a relative XDG_CONFIG_HOME is ignored.
    if(DEFINED ENV{XDG_CONFIG_HOME} AND IS_ABSOLUTE "$ENV{XDG_CONFIG_HOME}")
        set(_rr_config_home "$ENV{XDG_CONFIG_HOME}")
    elseif(DEFINED ENV{HOME} AND IS_ABSOLUTE "$ENV{HOME}")
        set(_rr_config_home "$ENV{HOME}/.config")
    else()
        message(FATAL_ERROR "Neither XDG_CONFIG_HOME nor HOME names a folder for the store key file; "
            "pass -DRR_SECRETS_FILE=/path/to/keys.conf")
    endif()
    set(_rr_secrets_path "${_rr_config_home}/riflerange/store-keys.conf")
    if(NOT EXISTS "${_rr_secrets_path}")
        _rr_make_user_secrets("${_rr_secrets_path}")
    else()
        message(STATUS "Local store keys: using ${_rr_secrets_path}")
    endif()
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_rr_secrets_path}")

_rr_read_secrets("${_rr_secrets_path}" _rr_secret_ _rr_ok _rr_why)
if(NOT _rr_ok)
    message(FATAL_ERROR "${_rr_secrets_path}: ${_rr_why}")
endif()

# A tree configured before the user's key file existed may hold other keys; its old profile is then
# unreadable by this build, which the player should hear about now rather than find out in the game.
set(_rr_warned FALSE)
if(NOT RR_SECRETS_FILE AND EXISTS "${CMAKE_BINARY_DIR}/secrets.conf")
    _rr_read_secrets("${CMAKE_BINARY_DIR}/secrets.conf" _rr_tree_ _rr_ok _rr_why)
    _rr_secrets_text(_rr_user_text _rr_secret_ "")
    _rr_secrets_text(_rr_tree_text _rr_tree_ "")
    if(_rr_ok AND NOT _rr_tree_text STREQUAL _rr_user_text)
        message(WARNING "${CMAKE_BINARY_DIR}/secrets.conf holds other store keys than ${_rr_secrets_path}, "
            "so a profile saved by this tree's earlier builds cannot be read by this one. To read that "
            "profile, copy the file out of the build tree and configure with -DRR_SECRETS_FILE=<the copy>.")
        set(_rr_warned TRUE)
    endif()
    foreach(name ${_rr_secret_names})
        unset(_rr_tree_${name})
    endforeach()
    unset(_rr_user_text)
    unset(_rr_tree_text)
endif()

# Byte lists keep any character safe inside C++ source.
function(_rr_bytes out text)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " list "${hex}")
    set(${out} "${list}0x00" PARENT_SCOPE)
endfunction()
string(TOLOWER "${_rr_secret_salt}" _salt_hex)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " RR_SECRET_SALT_BYTES "${_salt_hex}")
string(REGEX REPLACE ", $" "" RR_SECRET_SALT_BYTES "${RR_SECRET_SALT_BYTES}")
_rr_bytes(RR_SECRET_PASS_PHRASE_A "${_rr_secret_pass_phrase_a}")
_rr_bytes(RR_SECRET_PASS_PHRASE_B "${_rr_secret_pass_phrase_b}")
_rr_bytes(RR_SECRET_PRIVATE_KEY "${_rr_secret_private_key}")
foreach(i RANGE 0 4)
    _rr_bytes(RR_SECRET_SALT_WORD_${i} "${_rr_secret_salt_word_${i}}")
endforeach()

# Only src/profile/StoreSecrets.cpp includes this header; like the key file, only its owner may read it.
set(_rr_secrets_dir "${CMAKE_BINARY_DIR}/generated/secrets")
file(MAKE_DIRECTORY "${_rr_secrets_dir}")
file(CHMOD "${_rr_secrets_dir}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
string(CONFIGURE [[
// Generated at configure time from the build's key file. Never commit, print or log these values.
#pragma once
namespace rr::secrets {
inline constexpr unsigned char kSalt[8] = {@RR_SECRET_SALT_BYTES@};
inline constexpr char kPassPhraseA[] = {@RR_SECRET_PASS_PHRASE_A@};
inline constexpr char kPassPhraseB[] = {@RR_SECRET_PASS_PHRASE_B@};
inline constexpr char kPrivateKey[] = {@RR_SECRET_PRIVATE_KEY@};
inline constexpr char kSaltWord0[] = {@RR_SECRET_SALT_WORD_0@};
inline constexpr char kSaltWord1[] = {@RR_SECRET_SALT_WORD_1@};
inline constexpr char kSaltWord2[] = {@RR_SECRET_SALT_WORD_2@};
inline constexpr char kSaltWord3[] = {@RR_SECRET_SALT_WORD_3@};
inline constexpr char kSaltWord4[] = {@RR_SECRET_SALT_WORD_4@};
}  // namespace rr::secrets
]] _rr_header @ONLY)
set(_rr_header_file "${_rr_secrets_dir}/rr_store_secrets.h")
set(_rr_old_header "")
if(EXISTS "${_rr_header_file}")
    file(READ "${_rr_header_file}" _rr_old_header)
endif()
if(NOT _rr_old_header STREQUAL _rr_header)
    # Written only when it changes, so an unchanged key file rebuilds nothing.
    if(NOT _rr_old_header STREQUAL "" AND NOT _rr_warned)
        message(WARNING "The store keys of this build tree changed (they now come from ${_rr_secrets_path}): "
            "a profile saved by its earlier builds cannot be read by this one.")
    endif()
    file(WRITE "${_rr_header_file}" "${_rr_header}")
endif()
file(CHMOD "${_rr_header_file}" PERMISSIONS OWNER_READ OWNER_WRITE)
target_include_directories(rr_secrets INTERFACE "${_rr_secrets_dir}")
unset(RR_SECRET_SALT_BYTES)
unset(RR_SECRET_PASS_PHRASE_A)
unset(RR_SECRET_PASS_PHRASE_B)
unset(RR_SECRET_PRIVATE_KEY)
foreach(i RANGE 0 4)
    unset(RR_SECRET_SALT_WORD_${i})
endforeach()
foreach(name ${_rr_secret_names})
    unset(_rr_secret_${name})
endforeach()
unset(_salt_hex)
unset(_rr_header)
unset(_rr_old_header)
unset(_rr_warned)
unset(_rr_ok)
unset(_rr_why)
