# Keys and pass phrases of the local store are build configuration, never source. Give a file with
# -DRR_SECRETS_FILE=/path (outside the repository); without one, each build tree generates its own once.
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
    set(_rr_secrets_path "${CMAKE_BINARY_DIR}/secrets.conf")
    if(NOT EXISTS "${_rr_secrets_path}")
        _rr_random_hex(_salt 16)
        _rr_random_hex(_pa 32)
        _rr_random_hex(_pb 32)
        _rr_random_word(_pk 27)
        set(_text "# Generated once for this build tree. Profiles saved by this build need these values.\n")
        string(APPEND _text "salt=${_salt}\npass_phrase_a=${_pa}\npass_phrase_b=${_pb}\nprivate_key=${_pk}\n")
        foreach(i RANGE 0 4)
            _rr_random_word(_w 12)
            string(APPEND _text "salt_word_${i}=${_w}\n")
        endforeach()
        file(WRITE "${_rr_secrets_path}" "${_text}")
        file(CHMOD "${_rr_secrets_path}" PERMISSIONS OWNER_READ OWNER_WRITE)
        message(STATUS "Local store keys: no RR_SECRETS_FILE given, generated ${_rr_secrets_path} for this build tree")
    else()
        message(STATUS "Local store keys: using ${_rr_secrets_path} generated earlier for this build tree")
    endif()
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_rr_secrets_path}")

# Read and check every value; errors name the entry, never its value.
file(STRINGS "${_rr_secrets_path}" _rr_lines)
foreach(line IN LISTS _rr_lines)
    if(line MATCHES "^[ \t]*(#|$)")
        continue()
    endif()
    if(NOT line MATCHES "^([a-z_0-9]+)=(.*)$")
        message(FATAL_ERROR "${_rr_secrets_path}: a line is not name=value")
    endif()
    set(_name "${CMAKE_MATCH_1}")
    set(_value "${CMAKE_MATCH_2}")
    if(NOT _name IN_LIST _rr_secret_names)
        message(FATAL_ERROR "${_rr_secrets_path}: unknown entry \"${_name}\"")
    endif()
    set(_rr_secret_${_name} "${_value}")
endforeach()

function(_rr_check_secret name pattern what)
    if(NOT DEFINED _rr_secret_${name})
        message(FATAL_ERROR "${_rr_secrets_path}: entry \"${name}\" is missing")
    endif()
    if(NOT "${_rr_secret_${name}}" MATCHES "${pattern}")
        message(FATAL_ERROR "${_rr_secrets_path}: entry \"${name}\" must be ${what}")
    endif()
endfunction()
_rr_check_secret(salt "^[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]$" "16 hexadecimal digits")
foreach(name pass_phrase_a pass_phrase_b)
    _rr_check_secret(${name} "^[0-9a-f]+$" "32 lowercase hexadecimal digits")
    string(LENGTH "${_rr_secret_${name}}" _len)
    if(NOT _len EQUAL 32)
        message(FATAL_ERROR "${_rr_secrets_path}: entry \"${name}\" must be 32 lowercase hexadecimal digits")
    endif()
endforeach()
_rr_check_secret(private_key "^[!-:<-~]+$" "27 printable characters without spaces or semicolons")
string(LENGTH "${_rr_secret_private_key}" _len)
if(NOT _len EQUAL 27)
    message(FATAL_ERROR "${_rr_secrets_path}: entry \"private_key\" must be 27 characters long")
endif()
foreach(i RANGE 0 4)
    _rr_check_secret(salt_word_${i} "^[!-:<-~]+$" "printable characters without spaces or semicolons")
    string(LENGTH "${_rr_secret_salt_word_${i}}" _len)
    if(_len GREATER 64)
        message(FATAL_ERROR "${_rr_secrets_path}: entry \"salt_word_${i}\" must be at most 64 characters")
    endif()
endforeach()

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

# Only src/profile/StoreSecrets.cpp includes this header.
set(_rr_secrets_dir "${CMAKE_BINARY_DIR}/generated/secrets")
file(CONFIGURE OUTPUT "${_rr_secrets_dir}/rr_store_secrets.h" CONTENT [[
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
]] @ONLY)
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
unset(_rr_lines)
unset(_value)
unset(_salt_hex)
