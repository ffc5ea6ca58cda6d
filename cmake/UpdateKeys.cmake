# The maker's public keys: only a version file signed with one of them can
# offer an update. Up to two, the current key and the next, so that one
# release can carry the move to a new key. Each item is a PEM public key file
# (openssl pkey -pubout) or that PEM's base64 body. Without a key the build
# shows releases but offers no update.
#
# Gives SOMBRIX_UPDATE_KEY_TEXT: the keys' base64 bodies, blank-separated, as
# the program reads them.
set(SOMBRIX_UPDATE_PUBLIC_KEYS "" CACHE STRING
    "The maker's P-256 public keys that sign version files (PEM files or base64; at most two)")

list(LENGTH SOMBRIX_UPDATE_PUBLIC_KEYS key_count)
if(key_count GREATER 2)
    message(FATAL_ERROR "SOMBRIX_UPDATE_PUBLIC_KEYS names ${key_count} keys; a build takes the current and the next")
endif()
set(SOMBRIX_UPDATE_KEY_TEXT "")
foreach(key IN LISTS SOMBRIX_UPDATE_PUBLIC_KEYS)
    if(EXISTS "${key}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${key}")
        file(READ "${key}" pem)
        if(pem MATCHES "PRIVATE KEY")
            message(FATAL_ERROR "${key} is a private key; the build takes the public key only "
                                "(openssl pkey -in ${key} -pubout)")
        endif()
        string(REGEX REPLACE "-----[A-Z ]+-----" "" body "${pem}")
        string(REGEX REPLACE "[ \t\r\n]" "" body "${body}")
    else()
        set(body "${key}")
    endif()
    # Every P-256 SubjectPublicKeyInfo starts so and is 91 bytes long.
    string(LENGTH "${body}" body_length)
    if(NOT body MATCHES "^MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE[A-Za-z0-9+/]+==$" OR NOT body_length EQUAL 124)
        message(FATAL_ERROR "SOMBRIX_UPDATE_PUBLIC_KEYS: ${key} is no P-256 public key "
                            "(a PEM file from openssl pkey -pubout, or its base64 body)")
    endif()
    string(APPEND SOMBRIX_UPDATE_KEY_TEXT " ${body}")
endforeach()
string(STRIP "${SOMBRIX_UPDATE_KEY_TEXT}" SOMBRIX_UPDATE_KEY_TEXT)
