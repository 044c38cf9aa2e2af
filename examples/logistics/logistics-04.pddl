; Packages that stay in their city only need a truck.
(define (problem logistics-04)
  (:domain logistics)
  (:objects pkg1 pkg2 pkg3 pkg4 - package
            truck1 truck2 - truck
            plane1 - airplane
            port1 port2 - airport
            office1 depot1 office2 - location
            city1 city2 - city)
  (:init (in-city port1 city1) (in-city office1 city1) (in-city depot1 city1)
         (in-city port2 city2) (in-city office2 city2)
         (at truck1 depot1) (at truck2 office2)
         (at plane1 port2)
         (at pkg1 office1) (at pkg2 office1)
         (at pkg3 port1)
         (at pkg4 office2))
  (:goal (and (at pkg1 depot1)
              (at pkg2 port1)
              (at pkg3 office2)
              (at pkg4 depot1))))
