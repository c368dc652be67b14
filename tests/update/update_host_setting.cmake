# The build setting KELVARONDE_UPDATE_HOST: https base addresses, and plain http to loopback only.
include(${SOURCE}/cmake/update_host.cmake)
set(accepted
  "https://updates.example.org" "https://updates.example.org/" "https://updates.example.org:8443"
  "http://127.0.0.1:8080" "http://127.0.0.1" "http://127.8.9.10:1/" "http://localhost:8080" "http://[::1]:8080")
set(refused
  "http://updates.example.org" "http://10.0.0.1:8080" "http://127.0.0.1.example.org" "http://localhost.example.org"
  "http://127.0.0.1:8080/update" "https://updates.example.org/path" "ftp://127.0.0.1" "updates.example.org"
  "http://" "https://" "http://[::2]:80" "http://localhost.:8080" "http://127.0.0.1.:8080")
foreach(host IN LISTS accepted)
  kelvaronde_update_host_ok("${host}" ok)
  if(NOT ok)
    message(SEND_ERROR "refused ${host}")
  endif()
endforeach()
foreach(host IN LISTS refused)
  kelvaronde_update_host_ok("${host}" ok)
  if(ok)
    message(SEND_ERROR "accepted ${host}")
  endif()
endforeach()
